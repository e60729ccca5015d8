#include "display_guard.h"

#include "program_language.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QMessageLogger>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex g_mutex;
QList<HeldMessage> g_held;
bool g_active = false;
QByteArray g_line;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The only fatal message while the application is being made is the
        // one for a platform that could not start: no display to show on.
        std::fprintf(stderr, "%s\n", g_line.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(g_mutex);
    g_held.append({type, QByteArray(context.category ? context.category : "default"), text});
}

} // namespace

DisplayGuard::DisplayGuard(const char* program)
{
    QByteArray name(program ? program : "");
    name = name.mid(name.lastIndexOf('/') + 1);
    g_line = noDisplayText(QString::fromLocal8Bit(name)).toLocal8Bit();
    g_active = true;
    qInstallMessageHandler(holdMessage);
}

DisplayGuard::~DisplayGuard()
{
    release();
}

QString DisplayGuard::noDisplayText(const QString& program)
{
    // The application, which installs the catalogues, is not there yet: the
    // line reads the session's catalogue itself.
    static constexpr char kContext[] = "DisplayGuard";
    static constexpr char kSource[] = QT_TRANSLATE_NOOP(
        "DisplayGuard", "nessuno schermo grafico disponibile: il programma va avviato in una sessione grafica");
    QTranslator catalogue;
    QString text = QString::fromUtf8(kSource);
    if (loadProgramCatalogue(catalogue, sessionProgramLanguage())) {
        const QString translated = catalogue.translate(kContext, kSource);
        if (!translated.isEmpty())
            text = translated;
    }
    return program.isEmpty() ? text : program + u": "_s + text;
}

void DisplayGuard::release()
{
    if (!g_active)
        return;
    g_active = false;
    qInstallMessageHandler(nullptr);
    QList<HeldMessage> held;
    {
        const std::lock_guard lock(g_mutex);
        held.swap(g_held);
    }
    for (const HeldMessage& message : held) {
        const QLoggingCategory category(message.category.constData());
        switch (message.type) {
        case QtDebugMsg:
            QMessageLogger().debug(category, "%s", qPrintable(message.text));
            break;
        case QtInfoMsg:
            QMessageLogger().info(category, "%s", qPrintable(message.text));
            break;
        case QtWarningMsg:
            QMessageLogger().warning(category, "%s", qPrintable(message.text));
            break;
        default:
            QMessageLogger().critical(category, "%s", qPrintable(message.text));
            break;
        }
    }
}
