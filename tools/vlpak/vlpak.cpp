/*
 * Runs one command line and turns its outcome into an exit status. run() takes the first word,
 * after an optional "--", as the command and hands the remaining words to the object findCommand()
 * gives. Help and version requests are answered here. Failures from the commands or from run()
 * itself reach the handlers at its end, which print one line and choose the status.
 */
#include "vlpak.h"

#include "archive_file.h"
#include "command.h"
#include "library_text.h"

#include <exception>
#include <ostream>

namespace vlpak {
namespace {

// The Italian text is also the key under which a translation is looked up, so a change here needs
// the same change in the catalogue.
constexpr LibraryText kUsage = VL_TEXT("Vlpak",
    "uso:\n"
    "  vlpak pack [--author NOME] [--email INDIRIZZO] [--password-stdin] TESTO.txt ARCHIVIO.pak\n"
    "  vlpak unpack [--password-stdin] ARCHIVIO.pak TESTO.txt\n"
    "  vlpak info ARCHIVIO.pak\n"
    "  vlpak today [--date AAAA-MM-GG] ARCHIVIO.pak\n"
    "  vlpak import-fortune [--author NOME] [--email INDIRIZZO] [--password-stdin] FILE... ARCHIVIO.pak\n"
    "  vlpak export-fortune [--password-stdin] ARCHIVIO.pak FILE    (scrive anche l'indice FILE.dat)\n"
    "  vlpak --help | --version\n"
    "Un file di nome '-' è lo standard input, se il comando lo legge, o lo standard output, se lo scrive\n"
    "(unpack vi scrive il testo in UTF-8; pack e import-fortune l'archivio, ma mai su un terminale).\n"
    "export-fortune scrive due file e non accetta '-' come FILE. '-' non si usa con --password-stdin,\n"
    "che legge anch'esso lo standard input. Dopo '--' ogni parola è un nome di file, anche se inizia con '-'.\n"
    "La password non si passa mai sulla riga di comando: viene chiesta sul terminale, oppure letta\n"
    "come una riga dallo standard input con --password-stdin.\n"
    "pack e import-fortune registrano come data di impacchettamento l'ora attuale, oppure\n"
    "SOURCE_DATE_EPOCH quando è impostata.\n");

} // namespace

int run(const std::vector<std::string>& arguments, const Context& context)
{
    // "--" before the command ends the program's own options.
    const bool optionsEnded = !arguments.empty() && arguments.front() == "--";
    const auto commandAt = arguments.begin() + (optionsEnded ? 1 : 0);
    // An empty string stands for a missing command and gets its own message below.
    const std::string command = commandAt == arguments.end() ? std::string() : *commandAt;
    // A lone "-" is not an option but an unknown command. After "--" nothing is: "-- --help"
    // reports "--help" as an unknown command.
    const bool option = !optionsEnded && command.size() > 1 && command[0] == '-';
    try {
        int status = 0;
        if (const Command* found = findCommand(command)) {
            // Help asked among a command's options is caught here rather than below, so status
            // stays 0 and the output check still runs.
            try {
                status = found->execute({commandAt + 1, arguments.end()}, context);
            } catch (const HelpRequested&) {
                context.out << TranslatedText(kUsage);
            }
        } else if (option && (command == "--help" || command == "-h")) {
            context.out << TranslatedText(kUsage);
        } else if (command == "help") {
            context.out << TranslatedText(kUsage);
        } else if (option && command == "--version") {
            context.out << "vlpak (Velaria 2000) " VELARIA_VERSION "\n";
        } else if (option) {
            fail(FormatText(VL_TEXT("Vlpak", "opzione sconosciuta: %1 (vedere vlpak --help)"), {command}), 2);
        } else {
            fail(command.empty()
                    ? TranslatedText(VL_TEXT("Vlpak", "nessun comando (vedere vlpak --help)"))
                    : FormatText(VL_TEXT("Vlpak", "comando sconosciuto: %1 (vedere vlpak --help)"), {command}),
                2);
        }
        // What was printed must have arrived (a full disk, a closed pipe).
        context.out.flush();
        // Checked inside the outer try, so a failed write is reported like other failures and
        // replaces the command's own status with 1.
        if (!context.out)
            fail(TranslatedText(VL_TEXT("Vlpak", "impossibile scrivere sullo standard output")));
        return status;
    } catch (const Failure& f) {
        // Failure does not derive from std::exception, so it needs this handler; it alone carries
        // a chosen status, such as 2 for misuse.
        context.err << "vlpak: " << f.message << '\n';
        return f.status;
    } catch (const std::exception& e) {
        // Other errors, such as those of the archive library, end with status 1.
        context.err << "vlpak: " << e.what() << '\n';
        return 1;
    }
}

} // namespace vlpak
