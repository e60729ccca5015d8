#include "vlpak.h"

#include "archive_file.h"
#include "command.h"
#include "library_text.h"

#include <exception>
#include <ostream>

namespace vlpak {
namespace {

constexpr LibraryText kUsage = VL_TEXT("Vlpak",
    "uso:\n"
    "  vlpak pack [--author NOME] [--email INDIRIZZO] [--password-stdin] TESTO.txt ARCHIVIO.pak\n"
    "  vlpak unpack [--password-stdin] ARCHIVIO.pak TESTO.txt    (con TESTO '-' scrive in UTF-8 sullo standard "
    "output)\n"
    "  vlpak info ARCHIVIO.pak\n"
    "  vlpak today [--date AAAA-MM-GG] ARCHIVIO.pak\n"
    "  vlpak import-fortune [--author NOME] [--email INDIRIZZO] [--password-stdin] FILE... ARCHIVIO.pak\n"
    "  vlpak export-fortune [--password-stdin] ARCHIVIO.pak FILE    (scrive anche l'indice FILE.dat)\n"
    "La password non si passa mai sulla riga di comando: viene chiesta sul terminale, oppure letta\n"
    "come una riga dallo standard input con --password-stdin.\n"
    "pack e import-fortune registrano come data di impacchettamento l'ora attuale, oppure\n"
    "SOURCE_DATE_EPOCH quando è impostata.\n");

} // namespace

int run(const std::vector<std::string>& arguments, const Context& context)
{
    const std::string command = arguments.empty() ? std::string() : arguments.front();
    try {
        int status = 0;
        if (const Command* found = findCommand(command)) {
            status = found->execute({arguments.begin() + 1, arguments.end()}, context);
        } else if (command == "--help" || command == "-h" || command == "help") {
            context.out << TranslatedText(kUsage);
        } else {
            fail(command.empty()
                    ? TranslatedText(VL_TEXT("Vlpak", "nessun comando (vedere vlpak --help)"))
                    : FormatText(VL_TEXT("Vlpak", "comando sconosciuto: %1 (vedere vlpak --help)"), {command}),
                2);
        }
        // What was printed must have arrived (a full disk, a closed pipe).
        context.out.flush();
        if (!context.out)
            fail(TranslatedText(VL_TEXT("Vlpak", "impossibile scrivere sullo standard output")));
        return status;
    } catch (const Failure& f) {
        context.err << "vlpak: " << f.message << '\n';
        return f.status;
    } catch (const std::exception& e) {
        context.err << "vlpak: " << e.what() << '\n';
        return 1;
    }
}

} // namespace vlpak
