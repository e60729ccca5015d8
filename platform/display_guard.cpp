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
QString g_program;

// Qt's own words, the only place that tells a plugin it could not find
// (`Could not find the Qt platform plugin "name" in ""`) from one it found
// but could not start for want of a display.
QString missingPluginName()
{
    static const QString kNotFound = u"Could not find the Qt platform plugin \""_s;
    const std::lock_guard lock(g_mutex);
    for (const HeldMessage& message : g_held) {
        const qsizetype at = message.text.indexOf(kNotFound);
        if (at < 0)
            continue;
        const qsizetype from = at + kNotFound.size();
        const qsizetype to = message.text.indexOf(u'"', from);
        return message.text.mid(from, to < 0 ? -1 : to - from);
    }
    return QString();
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The only fatal message while the application is being made is the
        // one for a platform that could not start: no display to show on, or
        // no plugin of the name asked for.
        QByteArray line = g_line;
        const QString plugin = missingPluginName();
        if (!plugin.isEmpty()) {
            static const QString kAvailable = u"Available platform plugins are: "_s;
            const qsizetype at = text.indexOf(kAvailable);
            QString available = at < 0 ? QString() : text.mid(at + kAvailable.size()).trimmed();
            if (available.endsWith(u'.'))
                available.chop(1);
            line = DisplayGuard::noPlatformPluginText(g_program, plugin, available).toLocal8Bit();
        }
        std::fprintf(stderr, "%s\n", line.constData());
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
    g_program = QString::fromLocal8Bit(name);
    g_line = noDisplayText(g_program).toLocal8Bit();
    g_active = true;
    qInstallMessageHandler(holdMessage);
}

DisplayGuard::~DisplayGuard()
{
    release();
}

namespace {

// The application, which installs the catalogues, is not there yet: the
// lines read the session's catalogue themselves.
QString sessionText(const char* source)
{
    QTranslator catalogue;
    QString text = QString::fromUtf8(source);
    if (loadProgramCatalogue(catalogue, sessionProgramLanguage())) {
        const QString translated = catalogue.translate("DisplayGuard", source);
        if (!translated.isEmpty())
            text = translated;
    }
    return text;
}

QString withProgram(const QString& program, const QString& text)
{
    return program.isEmpty() ? text : program + u": "_s + text;
}

} // namespace

QString DisplayGuard::noDisplayText(const QString& program)
{
    return withProgram(program,
        sessionText(QT_TRANSLATE_NOOP(
            "DisplayGuard", "nessuno schermo grafico disponibile: il programma va avviato in una sessione grafica")));
}

QString DisplayGuard::noPlatformPluginText(const QString& program, const QString& plugin, const QString& available)
{
    return withProgram(program,
        sessionText(QT_TRANSLATE_NOOP("DisplayGuard",
                        "impossibile caricare il modulo di piattaforma grafica \"%1\" (scelto con QT_QPA_PLATFORM o "
                        "-platform): non esiste; quelli disponibili sono: %2"))
            .arg(plugin, available));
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
