// vlpak: packs, unpacks and inspects aphorism archives from the command line.

#include "archive_file.h"
#include "program_language.h"
#include "terminal_prompt.h"
#include "vlpak.h"

#include <cstdlib>
#include <iostream>
#include <QTranslator>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // The session's language, from the catalogue the windowed programs read;
    // a translator answers without a QCoreApplication, so none is made.
    QTranslator translator;
    if (loadProgramCatalogue(translator, sessionProgramLanguage()))
        translateLibraryTextsWith(&translator);
    vlpak::TerminalPasswordPrompt prompt;
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    const vlpak::Context context{std::cin, std::cout, std::cerr, prompt, CurrentDateTime,
        epoch ? std::optional<std::string>(epoch) : std::nullopt, ::isatty(STDOUT_FILENO) == 1};
    const int status = vlpak::run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), context);
    translateLibraryTextsWith(nullptr);
    return status;
}
