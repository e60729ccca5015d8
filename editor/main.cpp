#include "application.h"
#include "archive_file.h"
#include "display_guard.h"
#include "main_form.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    DisplayGuard noDisplay(argc > 0 ? argv[0] : nullptr);
    Application app(argc, argv);
    noDisplay.release();
    // The title of message boxes and of the taskbar entry.
    QCoreApplication::setApplicationName(u"Editor velaria"_s);
    installFontSubstitutions();
    RegisterArchiveClasses();

    TMainForm form;
    form.show();
    return app.exec();
}
