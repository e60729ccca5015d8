// The editor's long commands on a full document of 5000 entries, each through
// the real window with its progress messages, as a user runs them.

#include "application.h"
#include "archive_file.h"
#include "controls.h"
#include "editor_commands.h"
#include "editor_window.h"
#include "save_archive_dialog.h"
#include "scripted_dialogs.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// 5000 aphorism-like lines: texts of 40 to 250 characters, 300 authors.
QByteArray collection()
{
    // Source text is UTF-8, where an accented letter takes two bytes. The length below counts
    // those bytes, so lines with accents come out shorter once converted to one byte per
    // character.
    static const char* const words[] = {"la", "vita", "breve", "arte", "lunga", "tempo", "saggio", "chi", "non", "sa",
        "nulla", "virtù", "amico", "fortuna", "animo", "verità", "sempre", "mai", "pensiero", "cuore", "mondo", "è",
        "della", "più", "ogni", "giorno", "parola", "silenzio"};
    // The fixed seed makes the same file for each benchmark and each run.
    QRandomGenerator random(2000);
    QByteArray file;
    for (int i = 0; i < 5000; ++i) {
        const int length = 40 + int(random.bounded(210));
        QByteArray text;
        while (text.size() < length) {
            if (!text.isEmpty())
                text += ' ';
            text += QByteArray(words[random.bounded(int(std::size(words)))]);
        }
        text.truncate(length);
        text = QString::fromUtf8(text).toLatin1(); // Windows-1252 on disk
        file += text.trimmed() + '\t' + "Autore " + QByteArray::number(random.bounded(300)) + "\r\n";
    }
    return file;
}

// Set-up shared by the benchmarks: a window over a temporary folder, scripted answers in place of
// the dialogs, and the text file to load. Members are destroyed in reverse order, so the window
// goes before the folder it works in.
struct Editor
{
    Editor()
        : dialogs(ScriptedDialogs::install())
    {
        form = std::make_unique<EditorWindow>(EditorPaths::inFolder(dir.path()));
        form->show();
        textFile = dir.filePath(u"raccolta.txt"_s);
        QFile file(textFile);
        // Without its input no timing would mean anything, so the run ends here.
        if (!file.open(QIODevice::WriteOnly) || file.write(collection()) < 0)
            std::abort();
    }
    void loadText()
    {
        // The answer is queued before the command that asks for a file; each load needs one of its
        // own.
        dialogs.openAnswers << textFile;
        form->commands().load();
    }

    QTemporaryDir dir;
    ScriptedDialogs& dialogs;
    std::unique_ptr<EditorWindow> form;
    QString textFile;
};

void BM_LoadTextFile5000(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state)
        editor.loadText();
    // Checked after the loop, outside the timing, so that a load that failed is not reported as a
    // fast one.
    if (editor.form->document().CountFilled() != 5000)
        state.SkipWithError("not loaded");
}
BENCHMARK(BM_LoadTextFile5000)->Unit(benchmark::kMillisecond);

void BM_SaveTextFile5000(benchmark::State& state)
{
    Editor editor;
    editor.loadText();
    const QString out = editor.dir.filePath(u"salvato.txt"_s);
    for (auto _ : state) {
        // One answer for each save; the rounds after the first write over the same file.
        editor.dialogs.saveAnswers << out;
        editor.form->commands().saveText();
    }
}
BENCHMARK(BM_SaveTextFile5000)->Unit(benchmark::kMillisecond);

void BM_SortByHeader5000(benchmark::State& state)
{
    Editor editor;
    editor.loadText();
    // The column comes from the Arg values at the registration: one run for 1, another for 2.
    const int column = int(state.range(0));
    for (auto _ : state)
        editor.form->sortByColumn(column); // each click turns the order round
}
BENCHMARK(BM_SortByHeader5000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The sort alone, without the list and memo updates of a header click.
void BM_SortSlots5000(benchmark::State& state)
{
    Editor editor;
    editor.loadText();
    EditorDocument& document = editor.form->document();
    const int column = int(state.range(0));
    for (auto _ : state) {
        // The click comes first in each round so that the sort has a new order to apply; both
        // calls are timed.
        document.headerClick(column);
        document.sortSlots();
    }
}
BENCHMARK(BM_SortSlots5000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Taking back 100 changes of a full document through the window (each shows its
// row): 90 row edits and 10 sorts, each sort keeping one order of 5000 rows.
void BM_Undo100Steps5000(benchmark::State& state)
{
    Editor editor;
    editor.loadText();
    EditorCommands& commands = editor.form->commands();
    int round = 0;
    for (auto _ : state) {
        // Making the changes is kept off the clock, so the figure is for the 100 undos alone.
        state.PauseTiming();
        for (int step = 0; step < 100; ++step) {
            // Steps 9, 19 and so on to 99 sort, ten in all, and the column alternates: step 9
            // sorts by 1, step 19 by 2.
            if (step % 10 == 9) {
                commands.sortBy(1 + step / 10 % 2);
                continue;
            }
            // Successive edits fall 53 rows apart, and each round shifts them by one: step 2 of
            // round 1 edits row 107. The remainder keeps the row in range.
            const int row = (step * 53 + round) % SlotCount;
            commands.editText(row, u"modifica %1 della riga %2"_s.arg(round).arg(row));
            // Sealed one by one, so that the 90 edits and 10 sorts match the 100 undos below.
            commands.sealEdit();
        }
        ++round;
        state.ResumeTiming();
        for (int step = 0; step < 100; ++step)
            commands.undo();
    }
    // Undoing as many steps as were made must bring back the loaded state; a document still
    // modified means that some change was left.
    if (commands.document().isModified())
        state.SkipWithError("not undone");
}
BENCHMARK(BM_Undo100Steps5000)->Unit(benchmark::kMillisecond);

void BM_ProgressMessages5000(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        // Made anew in each round, so setting up and closing the progress display is part of the
        // time. No document is loaded: the messages are measured by themselves.
        ProgressScope progress(editor.form.get());
        for (int i = 0; i < SlotCount; ++i)
            progress.report(loadingMessage(i, SlotCount));
    }
}
BENCHMARK(BM_ProgressMessages5000)->Unit(benchmark::kMillisecond);

void BM_OpenArchive5000(benchmark::State& state)
{
    Editor editor;
    editor.loadText();
    const QString archive = editor.dir.filePath(u"raccolta.pak"_s);
    {
        // The archive is built from the slots of the text just loaded, once and before the timing;
        // the block frees the list before the loop starts.
        Archive list;
        for (int i = 0; i < SlotCount; ++i) {
            const ArchiveEntry& slot = editor.form->document().slot(i);
            AddScrambledEntry(list, {slot.Text.str(), slot.Author.str()});
        }
        list.SaveToFile(archive.toStdString());
    }
    for (auto _ : state) {
        editor.dialogs.openAnswers << archive;
        editor.form->commands().load();
    }
    if (editor.form->document().CountFilled() != 5000)
        state.SkipWithError("not opened");
}
BENCHMARK(BM_OpenArchive5000)->Unit(benchmark::kMillisecond);

void BM_Pack5000(benchmark::State& state)
{
    Editor editor;
    editor.loadText();
    const QString archive = editor.dir.filePath(u"nuovo.pak"_s);
    editor.dialogs.onQuestion = [](const QString&) { return true; }; // replace the archive of the last round
    for (auto _ : state) {
        // The dialog is confirmed from inside its own modal loop, as soon as it shows.
        QTimer::singleShot(0, qApp, [&archive] {
            // The timer is set before pack() because that call does not return while the dialog is
            // open. If another window is active the cast gives null and nothing is clicked.
            if (auto* dialog = qobject_cast<SaveArchiveDialog*>(QApplication::activeModalWidget())) {
                ctl<QLineEdit>(*dialog, "FED")->setText(archive);
                ctl<QPushButton>(*dialog, "BitBtn1")->click();
            }
        });
        editor.form->commands().pack();
    }
    // The size must be exactly 1,516,096 bytes. A file that was never written has size 0 and fails
    // as well.
    if (QFile(archive).size() != 1096 + 5000 * 303)
        state.SkipWithError("not packed");
}
BENCHMARK(BM_Pack5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this must come first.
    // Offscreen lets the windows run without a display, and a platform already set in the
    // environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application app(argc, argv);
    QCoreApplication::setApplicationName(u"Editor velaria"_s);
    benchmark::Initialize(&argc, argv);
    // Runs while `app` is alive, as the benchmarks create widgets.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
