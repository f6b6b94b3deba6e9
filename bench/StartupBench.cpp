// Start-up of the label editor: the main window and the few windows the start
// makes with it (the others are made when first used), the main window shown
// and painted for the first time (its first-show sequence included), then
// everything freed
// again (deferred deletions too, so no iteration pays for the windows of the
// ones before); against a bare
// Qt main window with a menu bar, a tool bar and a status bar shown and
// painted the same way. The ratio is what the program's own start costs over
// the toolkit's.
//
// A second baseline tells the program's own overhead apart from Qt's: the
// same widget tree the start creates, made in plain Qt. The tree is learnt
// once, before the runs, by walking the QObject trees of the windows the start
// creates: every widget becomes the nearest stock Qt class (QLabel, QLineEdit,
// QPushButton, QComboBox, QCheckBox, QMenu, ... else a bare QWidget) with the
// same parent, geometry, visibility and text, every action a QAction in the
// same widgets' action lists; the main window is then shown and painted once
// and the hidden windows stay hidden, as in the program. That is the floor of
// the program's start as long as it creates these windows with these
// widgets: ours / same-tree is what our class library and forms add on
// top of Qt (layout reading, components, messages, texts, settings), while
// same-tree / bare is what the number of widgets itself costs in Qt. Widgets a
// stock Qt class makes for itself (a combo box's list, a scroll area's bars)
// are not walked: the stock class makes them again. Our controls make their
// widgets when first needed, as windows get their handles, so a hidden window
// holds little more than its top widget: the same tree stays close to the bare
// window, and what lies above it is the cost of our own objects (reading the
// layouts, components telling one another, measuring labels, painting through
// the window messages). The counts of the tree go to the error output.
//
// Then the start as a user waits for it: the program started as a process
// until its first window is mapped and until it is painted, against a bare
// Qt program with the same main window as the first baseline started the
// same way, cold (a new process each time), on an X server of the run's own
// (Xvfb, when it is installed; else the platform of the environment, which
// the label says); once as a new user starts it (English, no settings yet)
// and once with Japanese settings (its texts, code page and the fonts of its
// script). The two programs are started in turn, so that a load on the
// machine weighs on both alike, and the rows of one settings report the same
// starts. Both carry the library that ends the process at its first paint
// and notes when the window was mapped (LD_PRELOAD), so neither has a hook
// of its own and neither pays for its shutdown; what lies between the two is
// the program's loading (more libraries to relocate), its settings and
// fonts, and the start measured above done once, cold. Both pay Qt's own
// start (libraries, the platform, the font database), the X server's round
// trips and the first paint of a main window; the program's layouts come
// compiled by the build, so it reads them without parsing their text; its
// tool bar pictures come from its cache.
#include "admin/FormCommunications.h"
#include "admin/FormFavourites.h"
#include "admin/FormNetwork.h"
#include "admin/FormParameters.h"
#include "admin/FormSecurity.h"
#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/ProgramStart.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "bench/support/BenchRatios.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/FormLEDHelp.h"
#include "label/FormDither.h"
#include "link/PrinterLink.h"
#include "platform/gui/forms/Application.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// Sees the first paint event of any widget.
class TPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        return QObject::eventFilter(watched, event);
    }
    void WaitForPaint()
    {
        while (!Painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Painted = false;
    }
    bool Painted = false;
};

TPaintWatch* Watch = nullptr;

// Wall time per iteration of the last run of each baseline, for the ratios
// the program's run reports.
double BareSeconds = 0;
double SameTreeSeconds = 0;

// Times the iterations of a run by the wall clock.
class TWallTime {
public:
    explicit TWallTime(double& Result) : Result(Result) {}
    void Start() { Started = std::chrono::steady_clock::now(); }
    void Stop()
    {
        Total += std::chrono::steady_clock::now() - Started;
        ++Count;
    }
    ~TWallTime()
    {
        if (Count)
            Result = std::chrono::duration<double>(Total).count() / Count;
    }

private:
    double& Result;
    std::chrono::steady_clock::time_point Started;
    std::chrono::steady_clock::duration Total{};
    long Count = 0;
};

void BareQtMainWindow(benchmark::State& state)
{
    TWallTime time(BareSeconds);
    bool shown = true;
    for (auto _ : state) {
        time.Start();
        auto* window = new QMainWindow;
        window->menuBar()->addMenu("&File")->addAction("E&xit");
        window->addToolBar("Main")->addAction("New");
        window->statusBar()->addWidget(new QLabel("X,Y"));
        window->resize(1100, 700);
        Watch->Painted = false;
        window->show();
        Watch->WaitForPaint();
        shown = shown && window->isVisible();
        delete window;
        QCoreApplication::processEvents();
        time.Stop();
    }
    if (!shown)
        state.SkipWithError("the bare main window was not shown");
}

// Frees a long-lived window and forgets it.
template <class T> void Free(T*& form)
{
    delete form;
    form = nullptr;
}

void ShowAndPaintMain()
{
    Watch->Painted = false;
    FormMain->Show();
    Watch->WaitForPaint();
}

// Frees what the start made (a window made on demand during a run too), so
// that the next start makes it again.
void FreeStart()
{
    Free(FormDither);
    Free(FormNetwork);
    Free(FormLEDHelp);
    Free(FormDiagnostics);
    PrinterLink.Controls = nullptr;
    Free(FormParameters);
    Free(FormSecurity);
    Free(FormFavourites);
    Free(FormCommunications);
    Free(FormAbout);
    Free(FormVariableText);
    Free(FormSizeShape);
    Free(FormPreferences);
    Free(FormLabelData);
    Free(FormBarcode);
    Free(FormTextPreview);
    delete FormMain;
    Application->MainForm = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VarnimoMainWindow(benchmark::State& state)
{
    // Before timing: the start shows its main window as the bare one does.
    CreateLongLivedWindows();
    ShowAndPaintMain();
    const bool shown = FormMain && FormMain->GetVisible();
    FreeStart();
    if (!shown) {
        state.SkipWithError("the start did not show its main window");
        return;
    }
    double seconds = 0;
    {
        TWallTime time(seconds);
        for (auto _ : state) {
            time.Start();
            CreateLongLivedWindows();
            ShowAndPaintMain();
            FreeStart();
            time.Stop();
        }
    }
    if (BareSeconds > 0)
        state.counters["x_bare"] = seconds / BareSeconds;
    if (SameTreeSeconds > 0)
        state.counters["x_same_tree"] = seconds / SameTreeSeconds;
}

// --- The same widget tree in plain Qt ---

enum class TKind {
    Widget,
    Label,
    LineEdit,
    PlainTextEdit,
    PushButton,
    CheckBox,
    RadioButton,
    ToolButton,
    ComboBox,
    ListWidget,
    ScrollBar,
    Slider,
    ProgressBar,
    TabBar,
    GroupBox,
    MdiArea,
    DateTimeEdit,
    Calendar,
    MenuBar,
    Menu,
    Action
};

const char* KindName(TKind kind)
{
    static const char* const names[] = {
        "QWidget",      "QLabel",      "QLineEdit", "QPlainTextEdit", "QPushButton",   "QCheckBox",
        "QRadioButton", "QToolButton", "QComboBox", "QListWidget",    "QScrollBar",    "QSlider",
        "QProgressBar", "QTabBar",     "QGroupBox", "QMdiArea",       "QDateTimeEdit", "QCalendarWidget",
        "QMenuBar",     "QMenu",       "QAction"};
    return names[static_cast<int>(kind)];
}

// The nearest stock class of one of our widgets (most derived first).
TKind KindOf(const QObject* object)
{
    if (qobject_cast<const QAction*>(object))
        return TKind::Action;
    if (qobject_cast<const QMenu*>(object))
        return TKind::Menu;
    if (qobject_cast<const QMenuBar*>(object))
        return TKind::MenuBar;
    if (qobject_cast<const QCalendarWidget*>(object))
        return TKind::Calendar;
    if (qobject_cast<const QDateTimeEdit*>(object))
        return TKind::DateTimeEdit;
    if (qobject_cast<const QComboBox*>(object))
        return TKind::ComboBox;
    if (qobject_cast<const QPlainTextEdit*>(object))
        return TKind::PlainTextEdit;
    if (qobject_cast<const QLineEdit*>(object))
        return TKind::LineEdit;
    if (qobject_cast<const QListWidget*>(object))
        return TKind::ListWidget;
    if (qobject_cast<const QMdiArea*>(object))
        return TKind::MdiArea;
    if (qobject_cast<const QCheckBox*>(object))
        return TKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(object))
        return TKind::RadioButton;
    if (qobject_cast<const QToolButton*>(object))
        return TKind::ToolButton;
    if (qobject_cast<const QPushButton*>(object))
        return TKind::PushButton;
    if (qobject_cast<const QLabel*>(object))
        return TKind::Label;
    if (qobject_cast<const QScrollBar*>(object))
        return TKind::ScrollBar;
    if (qobject_cast<const QSlider*>(object))
        return TKind::Slider;
    if (qobject_cast<const QProgressBar*>(object))
        return TKind::ProgressBar;
    if (qobject_cast<const QTabBar*>(object))
        return TKind::TabBar;
    if (qobject_cast<const QGroupBox*>(object))
        return TKind::GroupBox;
    return TKind::Widget;
}

// Whether the children of a widget of this kind are ours to walk (a bare
// widget, a group box, menus) or made by the stock class itself.
bool WalksChildren(TKind kind)
{
    return kind == TKind::Widget || kind == TKind::GroupBox || kind == TKind::Menu || kind == TKind::MenuBar;
}

// One widget or action of a window, in creation order.
struct TNode {
    TKind Kind;
    int Parent; // the node of the nearest widget above, -1 for the window
    QRect Geometry;
    bool Hidden;
    QString Text;
    QStringList Items;
    struct TActionRef {
        int Node;
        bool OfMenu; // the menu action of a menu node
    };
    std::vector<TActionRef> Actions;
};

struct TWindowTree {
    std::vector<TNode> Nodes;
    bool Main = false;
};

class TTreeWalk {
public:
    TWindowTree Tree;

    void WalkWindow(QWidget* window)
    {
        Add(window, TKind::Widget, -1);
        Walk(window, 0);
        // Then the action lists, every action known by now or added as the
        // widget's own.
        for (std::size_t i = 0; i < Widgets.size(); ++i) {
            for (QAction* action : Widgets[i].second->actions()) {
                TNode::TActionRef ref{};
                if (auto menu = MenuOf.find(action); menu != MenuOf.end())
                    ref = {menu->second, true};
                else if (auto known = Seen.find(action); known != Seen.end())
                    ref = {known->second, false};
                else
                    ref = {Add(action, TKind::Action, Widgets[i].first), false};
                Tree.Nodes[Widgets[i].first].Actions.push_back(ref);
            }
        }
    }

private:
    std::map<const QObject*, int> Seen;
    std::map<const QAction*, int> MenuOf;
    std::vector<std::pair<int, QWidget*>> Widgets;

    int Add(QObject* object, TKind kind, int parent)
    {
        TNode node{kind, parent, {}, false, {}, {}, {}};
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            node.Geometry = widget->geometry();
            node.Hidden = widget->isHidden();
            node.Text = widget->windowTitle();
            Widgets.emplace_back(static_cast<int>(Tree.Nodes.size()), widget);
        }
        if (auto* action = qobject_cast<QAction*>(object))
            node.Text = action->text();
        else if (auto* label = qobject_cast<QLabel*>(object))
            node.Text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(object))
            node.Text = button->text();
        else if (auto* line = qobject_cast<QLineEdit*>(object))
            node.Text = line->text();
        else if (auto* menu = qobject_cast<QMenu*>(object)) {
            node.Text = menu->title();
            MenuOf[menu->menuAction()] = static_cast<int>(Tree.Nodes.size());
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                node.Items << combo->itemText(i);
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            for (int i = 0; i < list->count(); ++i)
                node.Items << list->item(i)->text();
        }
        Seen[object] = static_cast<int>(Tree.Nodes.size());
        Tree.Nodes.push_back(node);
        return static_cast<int>(Tree.Nodes.size()) - 1;
    }

    void Walk(QObject* object, int node)
    {
        for (QObject* child : object->children()) {
            const TKind kind = KindOf(child);
            if (kind == TKind::Action) {
                auto* parentMenu = qobject_cast<QMenu*>(object);
                if (!(parentMenu && parentMenu->menuAction() == child))
                    Add(child, kind, node);
            } else if (child->isWidgetType()) {
                const int added = Add(child, kind, node);
                if (WalksChildren(kind))
                    Walk(child, added);
            } else {
                Walk(child, node); // a component: its actions belong to the widget above
            }
        }
    }
};

std::vector<TWindowTree> SameTree;

QWidget* MakeWidget(const TNode& node, QWidget* parent)
{
    switch (node.Kind) {
    case TKind::Label:
        return new QLabel(node.Text, parent);
    case TKind::LineEdit:
        return new QLineEdit(node.Text, parent);
    case TKind::PlainTextEdit:
        return new QPlainTextEdit(parent);
    case TKind::PushButton:
        return new QPushButton(node.Text, parent);
    case TKind::CheckBox:
        return new QCheckBox(node.Text, parent);
    case TKind::RadioButton:
        return new QRadioButton(node.Text, parent);
    case TKind::ToolButton: {
        auto* button = new QToolButton(parent);
        button->setText(node.Text);
        return button;
    }
    case TKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->addItems(node.Items);
        return combo;
    }
    case TKind::ListWidget: {
        auto* list = new QListWidget(parent);
        list->addItems(node.Items);
        return list;
    }
    case TKind::ScrollBar:
        return new QScrollBar(parent);
    case TKind::Slider:
        return new QSlider(parent);
    case TKind::ProgressBar:
        return new QProgressBar(parent);
    case TKind::TabBar:
        return new QTabBar(parent);
    case TKind::GroupBox:
        return new QGroupBox(node.Text, parent);
    case TKind::MdiArea:
        return new QMdiArea(parent);
    case TKind::DateTimeEdit:
        return new QDateTimeEdit(parent);
    case TKind::Calendar:
        return new QCalendarWidget(parent);
    case TKind::MenuBar:
        return new QMenuBar(parent);
    case TKind::Menu:
        return new QMenu(node.Text, parent);
    case TKind::Widget:
    case TKind::Action:
        break;
    }
    auto* widget = new QWidget(parent);
    if (!parent)
        widget->setWindowTitle(node.Text);
    return widget;
}

// Makes one window's tree again; returns its top.
QWidget* MakeWindow(const TWindowTree& tree)
{
    std::vector<QObject*> made(tree.Nodes.size());
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
        const TNode& node = tree.Nodes[i];
        QWidget* parent = node.Parent < 0 ? nullptr : static_cast<QWidget*>(made[node.Parent]);
        if (node.Kind == TKind::Action) {
            made[i] = new QAction(node.Text, parent);
            continue;
        }
        QWidget* widget = MakeWidget(node, parent);
        if (parent && !widget->isWindow()) {
            widget->setGeometry(node.Geometry);
            if (node.Hidden)
                widget->hide();
        } else {
            widget->resize(node.Geometry.size());
        }
        made[i] = widget;
    }
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
        for (const TNode::TActionRef& ref : tree.Nodes[i].Actions) {
            QAction* action = ref.OfMenu ? static_cast<QMenu*>(made[ref.Node])->menuAction()
                                         : static_cast<QAction*>(made[ref.Node]);
            static_cast<QWidget*>(made[i])->addAction(action);
        }
    }
    return static_cast<QWidget*>(made[0]);
}

// Learns the trees of the windows the start creates (once, before the runs).
void LearnSameTree()
{
    const QWidgetList before = QApplication::topLevelWidgets();
    CreateLongLivedWindows();
    ShowAndPaintMain();
    std::map<std::string, int> counts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() || before.contains(window))
            continue;
        TTreeWalk walk;
        walk.WalkWindow(window);
        walk.Tree.Main = window->isVisible();
        for (const TNode& node : walk.Tree.Nodes)
            ++counts[KindName(node.Kind)];
        SameTree.push_back(std::move(walk.Tree));
    }
    FreeStart();
    std::string summary;
    for (const auto& [name, count] : counts)
        summary += " " + name + " " + std::to_string(count);
    std::fprintf(stderr, "Same tree: %zu windows;%s\n", SameTree.size(), summary.c_str());
}

void SameTreeInPlainQt(benchmark::State& state)
{
    TWallTime time(SameTreeSeconds);
    for (auto _ : state) {
        time.Start();
        std::vector<QWidget*> windows;
        QWidget* main = nullptr;
        for (const TWindowTree& tree : SameTree) {
            windows.push_back(MakeWindow(tree));
            if (tree.Main)
                main = windows.back();
        }
        if (main) {
            Watch->Painted = false;
            main->show();
            Watch->WaitForPaint();
        }
        for (QWidget* window : windows)
            delete window;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        time.Stop();
    }
}

// --- The start as a user waits for it ---

// Where the programs started as processes show their windows.
std::string Display = "the offscreen platform";
// The folder of this run: the programs' data and error output.
std::filesystem::path RunFolder;
// Starts of each program timed in one run.
int StartsTimed = 15;
// A brief run (CTest's, with a small --benchmark_min_time) only shows that
// both programs start and paint: it times one start of each and leaves out
// the second untimed start that makes the timed ones find what a user's
// later starts find.
bool Brief = false;

// An X server of the run's own for the programs started as processes, so that
// their start includes mapping a real window; without Xvfb they start on the
// platform of the environment.
class TXvfb {
public:
    TXvfb()
    {
        Server = this;
        StartAnywhere();
    }
    // A server that a program could not reach is left for one on another
    // display: a display number may be taken where its lock file does not show.
    void Restart()
    {
        if (Pid <= 0)
            return;
        Stop();
        StartAnywhere();
    }
    ~TXvfb()
    {
        Server = nullptr;
        Stop();
    }
    static inline TXvfb* Server = nullptr;

private:
    // A display number of its own, far from the ones test runs and desktops
    // take first; the next one when it is taken.
    void StartAnywhere()
    {
        for (int attempt = 0; attempt < 5 && Pid <= 0; ++attempt)
            Start(":" + std::to_string(200 + (getpid() + Tries++ * 37) % 700));
    }
    void Stop()
    {
        if (Pid <= 0)
            return;
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
        Pid = 0;
        setenv("DISPLAY", Saved.c_str(), 1);
        setenv("QT_QPA_PLATFORM", SavedPlatform.c_str(), 1);
    }

    // Starts the server and waits until it takes connections; true when it does.
    bool Start(const std::string& display)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        const std::string fd = std::to_string(pipeEnds[1]);
        // No reset when the last program leaves: the next one must never meet
        // a server that is starting over.
        const char* argv[] = {"Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-noreset", "-screen",
                              "0",    "1280x1024x24",  "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Nothing of the benchmark's output is held by the server, so a run
        // that ends early never leaves its reader waiting on the server.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const int spawned = posix_spawnp(&Pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        // The server writes its display number once it takes connections, and
        // nothing when it cannot start. The number and its line end come in
        // two writes: a server whose line end meets a closed pipe takes that
        // for a fatal error and ends, so the pipe stays open for the whole line.
        std::string line;
        char byte = 0;
        while (spawned == 0 && (line.empty() || line.back() != '\n')) {
            const ssize_t count = read(pipeEnds[0], &byte, 1);
            if (count > 0)
                line += byte;
            else if (count == 0 || errno != EINTR)
                break;
        }
        close(pipeEnds[0]);
        if (line.empty() || line.back() != '\n') {
            if (spawned == 0)
                waitpid(Pid, nullptr, 0);
            Pid = 0;
            return false;
        }
        Saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        SavedPlatform = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        Display = "Xvfb " + display;
        return true;
    }

    pid_t Pid = 0;
    int Tries = 0;
    std::string Saved, SavedPlatform;
};

// The settings a start is made with: a new user's (English, no settings
// file yet), or a user's who chose Japanese (its texts, its code page, the
// fonts of its script).
enum class TSettings { English, Japanese };

const char* SettingsName(TSettings settings)
{
    return settings == TSettings::English ? "English" : "Japanese";
}

// The folders a start with these settings uses, below the run's folder.
std::filesystem::path SettingsFolder(TSettings settings)
{
    return RunFolder / SettingsName(settings);
}

// The folders of a start with these settings, made (with its settings file)
// the first time.
std::vector<std::string> SettingsEnvironment(TSettings settings)
{
    const std::filesystem::path root = SettingsFolder(settings);
    std::vector<std::string> variables;
    for (const char* name : {"VARNIMO_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        variables.push_back(std::string(name) + "=" + (root / name).string());
    const std::filesystem::path settingsFile = root / "XDG_CONFIG_HOME" / "varnimo" / "Varnimo.INI";
    if (settings == TSettings::Japanese && !std::filesystem::exists(settingsFile)) {
        std::filesystem::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile) << "[General]\r\nLanguage=JAPANESE\r\nCrosshairs=FALSE\r\n";
    }
    return variables;
}

// One start: the seconds from starting the process until its first window
// was mapped, and until its first painting was done.
struct TStart {
    double Map = -1, Paint = -1;
};

// Starts a program with the first-paint exit loaded and waits until it ends,
// at most a minute. Returns what went wrong, empty when it ended by itself
// with 0; `start` then holds its times.
std::string StartToFirstPaint(const char* program, TSettings settings, TStart& start)
{
    const std::vector<std::string> own = SettingsEnvironment(settings);
    const std::string times = (RunFolder / "times").string();
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        const bool replaced = std::any_of(own.begin(), own.end(), [&](const std::string& mine) {
            return mine.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced && name != "LD_PRELOAD" && name != "START_TIMES_FILE")
            variables.push_back(variable);
    }
    variables.insert(variables.end(), own.begin(), own.end());
    variables.push_back(std::string("LD_PRELOAD=") + EXIT_AT_FIRST_PAINT);
    variables.push_back("START_TIMES_FILE=" + times);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    std::filesystem::remove(times);

    // Qt's remarks on the offscreen platform are not the benchmark's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The error output is kept for a start that fails.
    const std::string errors = (RunFolder / "errors").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::string("cannot start ") + program + ": " + std::strerror(spawned);

    // Looked at every tenth of a millisecond: the same for both programs,
    // and small against a start.
    const auto deadline = started + std::chrono::minutes(1);
    const timespec pause{0, 100'000};
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::string(program) + " painted no window within a minute";
        }
        nanosleep(&pause, nullptr);
    }
    if (ended < 0)
        return std::string("lost ") + program + ": " + std::strerror(errno);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(errors);
        std::string line, last;
        while (std::getline(in, line))
            if (line.find("XDG_RUNTIME_DIR") == std::string::npos && !line.empty())
                last = line;
        return std::string(program) + " ended with status " + std::to_string(status) + ": " + last;
    }
    // The steady clock is the monotonic clock the exit writes its times on.
    long long mapped = 0, painted = 0;
    if (!(std::ifstream(times) >> mapped >> painted))
        return std::string(program) + " ended without its times";
    const long long origin =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    start.Map = double(mapped - origin) * 1e-9;
    start.Paint = double(painted - origin) * 1e-9;
    return {};
}

// One start; false when it failed (`error` says why). A start that fails is
// tried again a moment later, twice at most.
bool TimeOneStart(const char* program, TSettings settings, TStart& start, std::string& error)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (TXvfb::Server)
                TXvfb::Server->Restart();
        }
        error = StartToFirstPaint(program, settings, start);
        if (error.empty())
            return true;
    }
    return false;
}

// Gives every file and folder below `folder` a time an hour back.
void AgeFiles(const std::filesystem::path& folder)
{
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        std::filesystem::last_write_time(it->path(), past, error);
}

// The starts of one run of a language's first row, both programs' in the
// order they were made.
struct TStartPairs {
    std::vector<TStart> Ours, Bare;
};
// What each language's first row measured, run after run (with repetitions,
// one entry a repetition), for its other rows to report.
std::map<TSettings, std::vector<TStartPairs>> MeasuredPairs;

// What one row of the starts as processes reports.
struct TStartRow {
    TSettings Settings;
    bool Ours;  // the program's starts, else the bare program's
    bool Paint; // the first painting done, else the window mapped
    // The row that measures (the program's painting): the others report its starts.
    bool Measures() const { return Ours && Paint; }
    std::string Name() const
    {
        return std::string("Startup/") + (Ours ? "VarnimoProgram" : "BareQtProgram") + "/" +
               SettingsName(Settings) + "/" + (Paint ? "paint" : "map");
    }
};

// Measures `count` starts of each program in turn, the bare program's first
// in each pair, so that a load on the machine weighs on both alike. The
// first start of the program with these settings (where it installs its
// file type, draws the pictures it keeps in its cache and, with Japanese
// settings, finds its fonts) is not timed.
bool MeasurePairs(TSettings settings, long count, TStartPairs& pairs, std::string& error)
{
    TStart start;
    if (!TimeOneStart(BARE_QT_PROGRAM, settings, start, error) ||
        !TimeOneStart(VARNIMO_PROGRAM, settings, start, error))
        return false;
    // What the first start wrote (its file type and icon in the desktop's
    // folders, its caches, its settings) is dated an hour back, as the next
    // start a user makes finds it: the icon theme's index keeps no answers
    // that rest on a folder changed within the last two seconds, so a start
    // right after the first would look through the theme's folders again.
    // One more start then finds what it needs and keeps its answers.
    AgeFiles(SettingsFolder(settings));
    if (!Brief && !TimeOneStart(VARNIMO_PROGRAM, settings, start, error))
        return false;
    for (long i = 0; i < count; ++i) {
        TStart bare, ours;
        if (!TimeOneStart(BARE_QT_PROGRAM, settings, bare, error) ||
            !TimeOneStart(VARNIMO_PROGRAM, settings, ours, error))
            return false;
        pairs.Bare.push_back(bare);
        pairs.Ours.push_back(ours);
    }
    return true;
}

// Cold starts as processes. The program's painting row of each settings
// starts both programs in turn; the other rows of those settings report the
// starts it made, so that every ratio of two rows compares starts made side
// by side, not a second of the machine with another. Run alone, a row starts
// both itself. A start counts only when the program painted its window and
// ended by itself.
void StartsInTurn(benchmark::State& state, const TStartRow& row)
{
    static std::map<std::string, size_t> reported;
    std::vector<TStartPairs>& measured = MeasuredPairs[row.Settings];
    TStartPairs pairs;
    size_t& next = reported[row.Name()];
    if (!row.Measures() && next < measured.size() &&
        measured[next].Ours.size() == size_t(state.max_iterations)) {
        pairs = measured[next++];
    } else {
        std::string error;
        if (!MeasurePairs(row.Settings, long(state.max_iterations), pairs, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (row.Measures())
            measured.push_back(pairs);
    }
    double oursTotal = 0, bareTotal = 0;
    size_t i = 0;
    for (auto _ : state) {
        const TStart& ours = pairs.Ours[i];
        const TStart& bare = pairs.Bare[i];
        const double oursTime = row.Paint ? ours.Paint : ours.Map;
        const double bareTime = row.Paint ? bare.Paint : bare.Map;
        state.SetIterationTime(row.Ours ? oursTime : bareTime);
        oursTotal += oursTime;
        bareTotal += bareTime;
        ++i;
    }
    state.counters["x_bare_program"] = oursTotal / bareTotal;
    state.SetLabel(std::string("cold, as a process on ") + Display + ", in turn with the " +
                   (row.Ours ? "bare program" : "program"));
}

} // namespace

int main(int argc, char** argv)
{
    // The program's files go to a folder of the run's own, never one another
    // run on the machine uses at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "varnimo-startup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("varnimo-startup-bench: no folder of its own");
        return 1;
    }
    const std::filesystem::path root = pattern;
    RunFolder = root;
    for (const char* name : {"VARNIMO_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, (root / name).c_str(), 1);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0 && std::atof(argv[i] + 21) < 0.1) {
            Brief = true;
            StartsTimed = 1;
        }
    // The benchmark's own options first, so the program does not take them for
    // labels to open.
    benchmark::Initialize(&argc, argv);
    Application->Initialize(argc, argv);
    RegisterLayoutClasses();
    TPaintWatch watch;
    Watch = &watch;
    qApp->installEventFilter(&watch);
    benchmark::RegisterBenchmark("Startup/BareQtMainWindow", BareQtMainWindow)->Unit(benchmark::kMillisecond);
    LearnSameTree();
    benchmark::RegisterBenchmark("Startup/SameTreeInPlainQt", SameTreeInPlainQt)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/VarnimoMainWindow", VarnimoMainWindow)
        ->Unit(benchmark::kMillisecond);
    // The starts as processes: the program's painting row of each settings
    // first, since it makes the starts the others report.
    for (TSettings settings : {TSettings::English, TSettings::Japanese}) {
        for (const TStartRow row : {TStartRow{settings, true, true}, TStartRow{settings, false, true},
                                    TStartRow{settings, true, false}, TStartRow{settings, false, false}})
            benchmark::RegisterBenchmark(row.Name().c_str(),
                                         [row](benchmark::State& state) { StartsInTurn(state, row); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(StartsTimed);
        for (bool paint : {false, true}) {
            const TStartRow ours{settings, true, paint}, bare{settings, false, paint};
            AddBenchRatio(std::string("start to the first ") + (paint ? "painted" : "mapped") +
                              " main window, " + SettingsName(settings) +
                              " settings / a bare Qt main window program",
                          ours.Name(), bare.Name(), "within 1.5 times: at least 0.67x");
        }
    }
    TXvfb xvfb;
    const int result = RunBenchmarksWithRatios();
    benchmark::Shutdown();
    qApp->removeEventFilter(&watch);
    std::filesystem::remove_all(root);
    return result;
}
