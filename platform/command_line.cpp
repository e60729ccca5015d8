/*
 * Turns the arguments of main into one of four outcomes: run with the files named, print help,
 * print the version, or refuse. answerCommandLine decodes the arguments, loads the session's
 * catalogue and hands both to readCommandLine, which only parses and returns an outcome. Printing
 * and the exit status stay in answerCommandLine. The catalogue travels as a pointer that is null
 * when none was loaded, and messages then keep their source text.
 */
#include "command_line.h"

#include "program_language.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// An entry the catalogue lacks comes back empty from translate(), so it falls back to the source
// text just as a null catalogue does.
QString translated(const UiText& text, const QTranslator* catalogue)
{
    if (catalogue) {
        const QString found = catalogue->translate(text.context(), text.sourceText());
        if (!found.isEmpty())
            return found;
    }
    return QString::fromUtf8(text.sourceText());
}

// What QGuiApplication and QApplication take from the command line themselves:
// accepted here and left for them.
void addQtOptions(QCommandLineParser& parser)
{
    for (const char* name :
        {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
            "session", "display", "geometry", "style", "stylesheet", "name", "title", "qmljsdebugger"}) {
        // Naming a value makes the option consume the next word: in "-platform xcb", "xcb" is not
        // counted as a file.
        QCommandLineOption option(QString::fromLatin1(name), QString(), u"value"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The unknown option as it was typed, with its dashes.
QString typedOption(const QStringList& arguments, const QString& name)
{
    // Starts past the program's path and stops at "--", after which words are files even with a
    // leading dash.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--"_s)
            break;
        if (!argument.startsWith(u'-'))
            continue;
        QString bare = argument.mid(argument.startsWith(u"--"_s) ? 2 : 1);
        // Without '=' indexOf gives -1, and left(-1) keeps the whole string. "--foo=3" is compared
        // as "foo" and returned as "--foo".
        bare = bare.left(bare.indexOf(u'='));
        if (bare == name)
            return argument.left(argument.indexOf(u'='));
    }
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

} // namespace

// Ends with its own newline because answerCommandLine writes this text as it stands, while it adds
// one to error lines.
QString versionLine(const QString& command)
{
    return command + u" (Velaria 2000) "_s + QStringLiteral(VELARIA_VERSION) + u'\n';
}

CommandLineOutcome readCommandLine(
    const QStringList& arguments, const CommandLineRules& rules, const QTranslator* catalogue)
{
    CommandLineOutcome outcome;
    // Both values go into one arg() call, so a "%2" typed by the user is not itself replaced.
    const auto fail = [&](const UiText& text, const QString& argument) {
        outcome.kind = CommandLineOutcome::Kind::Error;
        outcome.text = rules.command + u": "_s + translated(text, catalogue).arg(argument, rules.command);
        return outcome;
    };

    QCommandLineParser parser;
    // Qt's options are written with one dash: "-platform" is one option, not eight.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    // parse() only reports, where process() would print and exit by itself. Errors come first:
    // "--help --foo" is refused, not answered with help.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(UI_TEXT("CommandLine", "opzione sconosciuta: %1 (vedere %2 --help)"),
                typedOption(arguments, unknown.constFirst()));
        // Reached when the names are known but misused, such as "-platform" as the last word with
        // no value.
        return fail(UI_TEXT("CommandLine", "%1 (vedere %2 --help)"), parser.errorText());
    }
    // Help wins over version, and both are answered before files are counted, so surplus files do
    // not matter to them.
    if (parser.isSet(help)) {
        outcome.kind = CommandLineOutcome::Kind::Help;
        outcome.text = translated(rules.help, catalogue);
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.kind = CommandLineOutcome::Kind::Version;
        outcome.text = versionLine(rules.command);
        return outcome;
    }
    const QStringList files = parser.positionalArguments();
    // Names the first surplus file: with "a b" that is "b" when one file is allowed, "a" when none
    // is.
    if (files.size() > (rules.takesFile ? 1 : 0))
        return fail(
            UI_TEXT("CommandLine", "argomento in più: %1 (vedere %2 --help)"), files.at(rules.takesFile ? 1 : 0));
    outcome.files = files;
    return outcome;
}

std::optional<int> answerCommandLine(int argc, char** argv, const CommandLineRules& rules, QStringList& files)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The application, which installs the catalogues, is not there yet.
    QTranslator catalogue;
    const bool translatedTexts = loadProgramCatalogue(catalogue, sessionProgramLanguage());
    const CommandLineOutcome outcome = readCommandLine(arguments, rules, translatedTexts ? &catalogue : nullptr);
    switch (outcome.kind) {
    // `files` is assigned only here; the other outcomes leave the caller's list untouched.
    case CommandLineOutcome::Kind::Run:
        files = outcome.files;
        return std::nullopt;
    case CommandLineOutcome::Kind::Error:
        std::fprintf(stderr, "%s\n", outcome.text.toLocal8Bit().constData());
        return 2;
    case CommandLineOutcome::Kind::Help:
    case CommandLineOutcome::Kind::Version:
        break;
    }
    const QByteArray text = outcome.text.toLocal8Bit();
    // fwrite may merely fill the buffer, so a full count proves nothing until the flush succeeds;
    // its result is kept to be judged together with that.
    const bool written = std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size());
    // What was printed must have arrived (a full disk, a closed pipe).
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
        const QString failure = translated(UI_TEXT("CommandLine", "impossibile scrivere sullo standard output"),
            translatedTexts ? &catalogue : nullptr);
        std::fprintf(stderr, "%s: %s\n", qPrintable(rules.command), failure.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
