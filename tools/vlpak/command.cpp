/*
 * Finds the command a name stands for and sorts the words after it into options and file names. A
 * command's execute() calls parseArguments() with the options it accepts, then checks the count of
 * positional words itself or through requireArguments(). Misuse leaves by exception: fail() throws
 * a Failure with status 2, which run() prints and returns.
 */
#include "command.h"

#include "commands.h"
#include "library_text.h"

namespace vlpak {

void fail(const std::string& message, int status)
{
    throw Failure{message, status};
}

// The commands are function-local statics, so the pointer stays valid and the caller does not own
// it.
const Command* findCommand(const std::string& name)
{
    static const PackCommand pack;
    static const UnpackCommand unpack;
    static const InfoCommand info;
    static const TodayCommand today;
    static const ImportFortuneCommand importFortune;
    static const ExportFortuneCommand exportFortune;
    for (const Command* command :
        std::initializer_list<const Command*>{&pack, &unpack, &info, &today, &importFortune, &exportFortune}) {
        if (name == command->name())
            return command;
    }
    return nullptr;
}

Arguments parseArguments(
    const std::vector<std::string>& words, const std::vector<std::string>& valueOptions, bool passwordOption)
{
    Arguments args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& arg = words[i];
        // A lone "-" has size 1 and lands here as a positional word, which is how a standard
        // stream is named.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            args.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            throw HelpRequested();
        if (arg[1] != '-')
            fail(FormatText(VL_TEXT("Vlpak", "opzione sconosciuta: %1 (vedere vlpak --help)"), {arg}), 2);
        if (passwordOption && arg == "--password-stdin") {
            args.passwordStdin = true;
            continue;
        }
        // "--author=A=B" splits at the first '=': eq is 8, the name is the 6 characters from index
        // 2, and the value is "A=B".
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        bool known = false;
        for (const auto& option : valueOptions)
            known = known || option == name;
        if (!known) {
            // Tested before the general refusal, which repeats the whole word and would print the
            // password in "--password=...".
            if (name == "password")
                fail(TranslatedText(VL_TEXT(
                         "Vlpak", "la password non si passa mai sulla riga di comando; usare --password-stdin")),
                    2);
            fail(FormatText(VL_TEXT("Vlpak", "opzione sconosciuta: %1 (vedere vlpak --help)"), {arg}), 2);
        }
        // "--author=" gives a present but empty value. Without '=', the next word is taken even if
        // it begins with '-'. A repeated option keeps its last value. A name other than author or
        // email is stored as the date, so a new value option needs its own branch.
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= words.size())
                fail(FormatText(VL_TEXT("Vlpak", "l'opzione --%1 vuole un valore"), {name}), 2);
            value = words[++i];
        }
        (name == "author" ? args.author : name == "email" ? args.email : args.date) = value;
    }
    return args;
}

void failWrongNumberOfArguments()
{
    fail(TranslatedText(VL_TEXT("Vlpak", "numero di argomenti errato (vedere vlpak --help)")), 2);
}

void requireArguments(const Arguments& args, std::size_t count)
{
    if (args.positional.size() != count)
        failWrongNumberOfArguments();
}

} // namespace vlpak
