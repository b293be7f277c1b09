// The windows under load, under the offscreen platform: one press of each
// calculate button against a bare button's click, the traverse and the
// levelling press at 10, 1,000 and 100,000 entries of history against the
// press at 10, and saving 100,000 legs or stations against one fwrite of the
// same bytes. A press counts until the events it causes (list layout,
// repaint) are handled. The ratios close the run.
#include "forms/lineya.h"
#include "forms/main.h"
#include "forms/nivelir.h"
#include "forms/obratnaya.h"
#include "forms/poligon.h"
#include "forms/pryamaya.h"
#include "platform/controls.h"
#include "platform/encoding.h"
#include "platform/errorbox.h"
#include "platform/logfile.h"
#include "platform/memo.h"
#include "platform/savedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> g_errors;
std::string g_savePath;

// Handles what a press left queued: posted events, the zero timers of the
// list views' layout, then the repaint they ask for.
void Settle() {
    for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
}

void Press(QPushButton* button) {
    button->click();
    Settle();
}

void FailOnErrors(benchmark::State& state) {
    if (!g_errors.empty()) state.SkipWithError(g_errors.front().c_str());
}

// A plain shown window whose button runs an empty handler the way the
// windows' buttons run theirs.
class BareWindow {
public:
    BareWindow() : button_(new QPushButton(QStringLiteral("Вычислить"), &window_)) {
        window_.resize(384, 567);
        button_->setGeometry(8, 281, 113, 30);
        QObject::connect(button_, &QPushButton::clicked, [] { RunGuarded([] {}); });
        window_.show();
        Settle();
    }
    QPushButton* Button() { return button_; }

private:
    QWidget window_;
    QPushButton* button_;
};

// The calculate buttons, and the bare one as their baseline. Between
// presses a field takes the other of two values, so that every press shows
// new results, as it does for a user.
void BM_Press(benchmark::State& state, QPushButton* button, QLineEdit* edit, QString other) {
    for (auto _ : state) {
        Press(button);
        state.PauseTiming();
        if (edit) {
            const QString text = edit->text();
            edit->setText(other);
            other = text;
        }
        Settle();
        state.ResumeTiming();
    }
    FailOnErrors(state);
}

// The traverse grows through its own button; the lists are not laid out in
// between, which only makes filling faster.
void SetLegs(int legs) {
    while (Form5->ComboBox1->count() < legs) Form5->Button1->click();
    Settle();
}

void DropLastLeg(double Tn) {
    delete Form5->ListBox1->takeItem(Form5->ListBox1->count() - 1);
    delete Form5->ListBox2->takeItem(Form5->ListBox2->count() - 1);
    Form5->ComboBox1->removeItem(Form5->ComboBox1->count() - 1);
    Form5->Tn = Tn;
}

void BM_TraversePress(benchmark::State& state) {
    const int legs = static_cast<int>(state.range(0));
    SetLegs(legs);
    for (auto _ : state) {
        const double Tn = Form5->Tn;
        Press(Form5->Button1);
        // Back to `legs` legs, so that every press meets the same history.
        state.PauseTiming();
        DropLastLeg(Tn);
        Settle();
        state.ResumeTiming();
    }
    if (Form5->ComboBox1->count() != legs) state.SkipWithError("history changed");
    FailOnErrors(state);
}

int Stations() { return (Form6->Memo1->document()->blockCount() - 1) / 4; }

void SetStations(int stations) {
    while (Stations() < stations) Form6->Button1->click();
    Settle();
}

// The log only grows, as a user's does: taking lines out again would be an
// edit, after which the log is read back in full at the next save. Forty
// presses a run keep the history near its size.
void BM_LevellingPress(benchmark::State& state) {
    SetStations(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString height = Form6->Edit6->text();
        Press(Form6->Button1);
        state.PauseTiming();
        Form6->Edit6->setText(height);
        Settle();
        state.ResumeTiming();
    }
    FailOnErrors(state);
}

constexpr int kLong = 100000;

std::string TraverseBytes() {
    std::string bytes;
    for (int j = 0; j < Form5->ListBox1->count(); ++j)
        bytes += ItemText(Form5->ListBox1, j) + ' ' + ItemText(Form5->ListBox2, j) + "\r\n";
    return bytes;
}

std::string LogBytes() { return LogFileBytes(Lines(Form6->Memo1), SystemEncoding()); }

void WriteWithFwrite(const std::string& bytes, bool sync) {
    std::FILE* file = std::fopen(g_savePath.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (sync && (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0)) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

void BM_SaveTraverse(benchmark::State& state) {
    SetLegs(kLong);
    for (auto _ : state) Form5->Button3->click();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(TraverseBytes().size()));
    FailOnErrors(state);
}

void BM_FwriteTraverse(benchmark::State& state) {
    SetLegs(kLong);
    const std::string bytes = TraverseBytes();
    for (auto _ : state) WriteWithFwrite(bytes, state.range(0) != 0);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_SaveLog(benchmark::State& state) {
    SetStations(kLong);
    for (auto _ : state) Form6->Button2->click();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LogBytes().size()));
    FailOnErrors(state);
}

// The first save after the user has changed the log anywhere but at its end:
// a character typed into the first line and taken out again.
void BM_SaveLogAfterEdit(benchmark::State& state) {
    SetStations(kLong);
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor cursor(Form6->Memo1->document());
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
        state.ResumeTiming();
        Form6->Button2->click();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LogBytes().size()));
    FailOnErrors(state);
}

void BM_FwriteLog(benchmark::State& state) {
    SetStations(kLong);
    const std::string bytes = LogBytes();
    for (auto _ : state) WriteWithFwrite(bytes, state.range(0) != 0);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The console table, then each figure against its baseline of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %-32s %7s  %s\n", "figure", "baseline", "ratio", "goal");
        for (const Ratio& r : ratios_) {
            const std::string figure = Find(r.figure), baseline = Find(r.baseline);
            if (figure.empty() || baseline.empty()) continue;
            std::printf("%-44s %-32s %7.2f  %s\n", figure.c_str(), baseline.c_str(),
                        times_[figure] / times_[baseline], r.goal);
        }
    }

private:
    struct Ratio {
        const char* figure;
        const char* baseline;
        const char* goal;
    };
    // The name as run, whatever suffix (such as /real_time) it carries.
    std::string Find(const std::string& prefix) const {
        for (const auto& [name, time] : times_)
            if (name == prefix || name.rfind(prefix + "/", 0) == 0) return name;
        return {};
    }
    std::map<std::string, double> times_;
    const std::vector<Ratio> ratios_ = {
        {"BM_Press/Form2", "BM_BareClick", "-"},
        {"BM_Press/Form3", "BM_BareClick", "-"},
        {"BM_Press/Form4", "BM_BareClick", "-"},
        {"BM_TraversePress/10", "BM_BareClick", "-"},
        {"BM_TraversePress/1000", "BM_TraversePress/10", "<= 1.5"},
        {"BM_TraversePress/100000", "BM_TraversePress/10", "<= 1.5"},
        {"BM_LevellingPress/10", "BM_BareClick", "-"},
        {"BM_LevellingPress/1000", "BM_LevellingPress/10", "<= 1.5"},
        {"BM_LevellingPress/100000", "BM_LevellingPress/10", "<= 1.5"},
        {"BM_SaveTraverse", "BM_FwriteTraverse/0", "<= 3"},
        {"BM_SaveTraverse", "BM_FwriteTraverse/1", "-"},
        {"BM_SaveLog", "BM_FwriteLog/0", "<= 3"},
        {"BM_SaveLog", "BM_FwriteLog/1", "-"},
        {"BM_SaveLogAfterEdit", "BM_FwriteLog/0", "-"},
    };
};

} // namespace

// bench_windows [--dir=FOLDER] [benchmark flags]: FOLDER (default /tmp)
// takes the saved files.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string dir = "/tmp";
    std::vector<char*> args;
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg.rfind("--dir=", 0) == 0)
            dir = arg.substr(6);
        else
            args.push_back(argv[k]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    g_savePath = dir + "/geocalc-bench-" + std::to_string(::getpid()) + ".txt";

    SetErrorReporter([](const std::string& text) { g_errors.push_back(text); });
    SetSaveChooser([](QWidget*, const std::string&, const std::string&) {
        return std::optional<std::string>(g_savePath);
    });
    int qtArgc = 1;
    TApplication app(qtArgc, argv);
    RegisterForms(app);
    app.CreateForms();
    app.ShowMainForm();
    for (TForm* form : std::initializer_list<TForm*>{Form2, Form3, Form4, Form5, Form6})
        form->Show();
    Settle();

    BareWindow bare;
    benchmark::RegisterBenchmark("BM_BareClick", BM_Press, bare.Button(), nullptr, QString())
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Press/Form2", BM_Press, Form2->Button1, Form2->Edit7,
                                 QStringLiteral("33,4748"))
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Press/Form3", BM_Press, Form3->Button1, Form3->Edit9,
                                 QStringLiteral("67,664"))
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Press/Form4", BM_Press, Form4->Button1, Form4->Edit3,
                                 QStringLiteral("5701"))
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_TraversePress", BM_TraversePress)
        ->Arg(10)
        ->Arg(1000)
        ->Arg(kLong)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LevellingPress", BM_LevellingPress)
        ->Arg(10)
        ->Arg(1000)
        ->Arg(kLong)
        ->Iterations(40)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SaveTraverse", BM_SaveTraverse)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_FwriteTraverse", BM_FwriteTraverse)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SaveLog", BM_SaveLog)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SaveLogAfterEdit", BM_SaveLogAfterEdit)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_FwriteLog", BM_FwriteLog)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::remove(g_savePath.c_str());
    return 0;
}
