/*
 * Builds level-set files byte by byte in a scratch folder, starts the main window over them and
 * drives it with simulated mouse events and direct handler calls. SetUp makes the folders, points
 * the environment at them and installs hooks, so it has to run before Start creates the forms. The
 * hooks record each dialog and take its answer from a queue, which a test fills before the action
 * that opens the dialog. TearDown undoes this in the order forms, hooks, folder.
 */
#include "ManagerFixture.h"

#include "Conversions.h"
#include "ui_MainUnit.h"

#include <QLabel>
#include <QListView>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

// The closing zero is part of the data and counts in the length byte: "One" is stored with length
// 4.
TestField Title(const std::string& text) { return {3, text + std::string(1, '\0')}; }
TestField Hint(const std::string& text) { return {7, text + std::string(1, '\0')}; }
TestField Scrambled(const std::string& text)
{
    // 'A' is 0x41 and becomes 0xD8, 'B' is 0x42 and becomes 0xDB.
    std::string data;
    for (char c : text) data += char(uint8_t(c) ^ 0x99);
    return {6, data + std::string(1, '\0')};
}

namespace {
// Appends the low 16 bits of v, low byte first. Higher bits are dropped, so a 32-bit value takes
// two calls: 0x0002AAAC becomes AC AA 02 00.
void Word(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
}  // namespace

std::string LevelSetBytes(const std::vector<TestRecord>& records, uint32_t signature)
{
    std::string out;
    Word(out, signature & 0xFFFF);
    Word(out, signature >> 16);
    Word(out, uint32_t(records.size()));
    for (const TestRecord& r : records) {
        // The field area and the body are built apart from out because the byte count of each
        // stands before its data.
        std::string area;
        for (const TestField& f : r.Fields) {
            area += char(f.Type);
            // A negative Length means the true size. Another value goes into the length byte alone
            // and leaves the data as it is, so a test can claim more bytes than follow.
            area += char(f.Length >= 0 ? f.Length : int(f.Data.size()));
            area += f.Data;
        }
        std::string body;
        Word(body, r.Number);
        Word(body, r.Time);
        Word(body, r.Quibs);
        Word(body, 0);
        Word(body, uint32_t(r.TopLayer.size()));
        body += r.TopLayer;
        Word(body, uint32_t(r.BottomLayer.size()));
        body += r.BottomLayer;
        Word(body, uint32_t(area.size()));
        body += area;
        // The record size does not count its own two bytes. SizeAdjust changes this number but not
        // the bytes written after it.
        Word(out, uint32_t(int(body.size()) + r.SizeAdjust));
        out += body;
    }
    return out;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, which WriteScores relies on for its first
// section.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Qt allows one application object per process, so all tests share this one. It keeps references
// to argc and argv, which is why they are static too.
QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "manager_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void ManagerTest::SetUp()
{
    TestApp();
    Root = NewScratchFolder("qxlm-test-");
    Dir = Root / "sets";
    WinDir = Root / "windows";
    ExeDir = Root / "program";
    for (const fs::path& p : {Dir, WinDir, ExeDir}) fs::create_directories(p);
    // Both variables must be set before Start, so that the forms read the test's score file and
    // registry file.
    setenv("WINDIR", WinDir.c_str(), 1);
    setenv("QX_REGISTRY_FILE", (WinDir / "Registry.ini").c_str(), 1);
    SetMessageDlgHook([this](const MessageRecord& m) {
        Messages.push_back(m);
        if (Answers.empty())
            return int(mrOk);
        int a = Answers.front();
        Answers.pop_front();
        return a;
    });
    // With no answer queued the dialog returns no file name; a queued nullopt does the same.
    SetFileDialogHook([this](const FileDialogRequest& r) -> std::optional<std::string> {
        FileRequests.push_back(r);
        if (FileAnswers.empty())
            return std::nullopt;
        auto a = FileAnswers.front();
        FileAnswers.pop_front();
        return a;
    });
    SetModalHook([this](QWidget* form) {
        ModalForms.push_back(form->metaObject()->className());
        return OnModal ? OnModal(form) : 0;
    });
}

void ManagerTest::TearDown()
{
    // MainForm is null when a test never called Start or has destroyed the forms itself.
    if (MainForm)
        DestroyApplicationForms();
    SetMessageDlgHook(nullptr);
    SetFileDialogHook(nullptr);
    SetModalHook(nullptr);
    // With an error code passed in, a failed clean-up does not throw out of the teardown.
    std::error_code ec;
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Root, ec);
}

void ManagerTest::Start(std::vector<std::string> args)
{
    CreateApplicationForms({std::move(args), ExeDir.string() + "/"});
}

std::string ManagerTest::MakeSet(const std::string& name, const std::vector<TestRecord>& records,
                                 uint32_t signature)
{
    fs::path p = Dir / name;
    WriteFile(p, LevelSetBytes(records, signature));
    return p.string();
}

// Adds the section after the text already in the file. A test that wants to replace a section
// removes the file first.
void ManagerTest::WriteScores(const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = ReadFile(WinDir / "QXScore.ini");
    text += "[" + section + "]\n";
    for (auto& [k, v] : keys) text += k + "=" + v + "\n";
    WriteFile(WinDir / "QXScore.ini", text);
}

// The default "<absent>" tells a missing key from one with an empty value.
std::string ManagerTest::ScoreValue(const std::string& section, const std::string& key)
{
    return ReadProfileString((WinDir / "QXScore.ini").string(), section, key, "<absent>");
}

// The path goes to the back of the queue, so an answer left over from earlier would be used first.
// An error during the open shows up in Messages.
void ManagerTest::Open(const std::string& path)
{
    FileAnswers.push_back(path);
    RunHandler([] { MainForm->OpenClick(); });
}

namespace {
// Scrolls first, because a row outside the visible part has no point that a click could hit. A
// missing row fails the test but still returns a null point.
QPoint RowCentre(int row)
{
    QListView* list = MainForm->ui->lsLevels;
    const QModelIndex index = list->model()->index(row, 0);
    if (!index.isValid())
        ADD_FAILURE() << "no row " << row << " in the level list";
    else
        list->scrollTo(index);
    return index.isValid() ? list->visualRect(index).center() : QPoint();
}
}  // namespace

void ManagerTest::Select(int row)
{
    QTest::mouseClick(MainForm->ui->lsLevels->viewport(), Qt::LeftButton, {}, RowCentre(row));
}

void ManagerTest::SelectNoLevel()
{
    MainForm->ui->lsLevels->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::ClearAndSelect);
}

void ManagerTest::DoubleClick(int row)
{
    // What the window system delivers: a click, then the second press as a double-click, then its release.
    QWidget* viewport = MainForm->ui->lsLevels->viewport();
    QPoint at = RowCentre(row);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

std::string ManagerTest::Field(QWidget* control) const
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return FromQ(e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        return FromQ(m->toPlainText());
    if (auto* l = qobject_cast<QLabel*>(control))
        return FromQ(l->text());
    ADD_FAILURE() << "no text control";
    return {};
}

bool ManagerTest::Bold(QWidget* control) const { return control->font().bold(); }
bool ManagerTest::Italic(QWidget* control) const { return control->font().italic(); }

// Reads the model, so rows scrolled out of view are included.
std::vector<std::string> ManagerTest::ListEntries() const
{
    std::vector<std::string> out;
    const QAbstractItemModel* model = MainForm->ui->lsLevels->model();
    for (int i = 0; i < model->rowCount(); ++i) out.push_back(FromQ(model->index(i, 0).data().toString()));
    return out;
}

// 500 waits of 20 ms give about ten seconds. True means that the file exists, not that its writer
// has finished.
bool WaitForFile(const fs::path& path)
{
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Works on a copy and hands it back whole, so settings that change leaves alone keep their values.
void ManagerTest::ChangeSettings(const std::function<void(TManagerSettings&)>& change)
{
    TManagerSettings settings = MainForm->Settings();
    change(settings);
    MainForm->SetSettings(settings);
}

void ManagerTest::SetProgramPath(int program, const std::string& path)
{
    ChangeSettings([&](TManagerSettings& settings) { settings.FProgPaths[size_t(program)] = path; });
}
