#include "application.h"
#include "archive_file.h"
#include "main_form.h"

#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // The title of message boxes and of the taskbar entry.
    QCoreApplication::setApplicationName(u"Editor velaria"_s);
    installFontSubstitutions();
    RegisterArchiveClasses();

    TMainForm form;
    form.show();
    // A file named on the command line (as the desktop's "open with" passes it)
    // opens once the window stands, so a password box has it as its owner.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(
            0, &form, [&form, file] { Application::runGuarded([&form, file] { form.openFile(file); }); });
    }
    return app.exec();
}
