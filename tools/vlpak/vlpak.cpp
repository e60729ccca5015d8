#include "vlpak.h"

#include "archive_file.h"
#include "command.h"

#include <exception>
#include <ostream>

namespace vlpak {
namespace {

const char* const kUsage
    = "usage:\n"
      "  vlpak pack [--author NAME] [--email ADDR] [--password-stdin] IN.txt OUT.pak\n"
      "  vlpak unpack [--password-stdin] IN.pak OUT.txt    (OUT '-' writes UTF-8 to standard output)\n"
      "  vlpak info IN.pak\n"
      "  vlpak today [--date YYYY-MM-DD] IN.pak\n"
      "  vlpak import-fortune [--author NAME] [--email ADDR] [--password-stdin] IN... OUT.pak\n"
      "  vlpak export-fortune [--password-stdin] IN.pak OUT    (also writes the index OUT.dat)\n"
      "A password is never taken from the command line: it is asked on the terminal, or read\n"
      "as one line from standard input with --password-stdin.\n"
      "pack and import-fortune record the current time as the packing date, or SOURCE_DATE_EPOCH\n"
      "when it is set.\n";

} // namespace

int run(const std::vector<std::string>& arguments, const Context& context)
{
    const std::string command = arguments.empty() ? std::string() : arguments.front();
    try {
        RegisterArchiveClasses();
        int status = 0;
        if (const Command* found = findCommand(command)) {
            status = found->execute({arguments.begin() + 1, arguments.end()}, context);
        } else if (command == "--help" || command == "-h" || command == "help") {
            context.out << kUsage;
        } else {
            fail(command.empty() ? std::string("no command given (see vlpak --help)")
                                 : "unknown command " + command + " (see vlpak --help)",
                2);
        }
        // What was printed must have arrived (a full disk, a closed pipe).
        context.out.flush();
        if (!context.out)
            fail("cannot write to standard output");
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
