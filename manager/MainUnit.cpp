/*
 * Runs the level set manager's main window: it opens a set, joins it with progress from the score
 * file and bold times from an info file, and starts players and editors on it. Opening goes
 * through OpenDatFile, ReadScoresAndInfo and UpdateWindow, which ends by showing one level through
 * lsLevelsClick. The result lives in CurrentLevelSet and the score variables beside it, which the
 * list model and the properties dialog read directly. CreateApplicationForms builds the main form
 * first, because the other forms are its children.
 */
#include "MainUnit.h"

#include "Conversions.h"
#include "DialogKeys.h"
#include "Dialogs.h"
#include "EXEStatsUnit.h"
#include "FilePropertiesUnit.h"
#include "HTMLHelpUnit.h"
#include "OptionsUnit.h"
#include "ProgramImages.h"
#include "process/Process.h"
#include "profile/Profile.h"
#include "registry/Registry.h"
#include "ui_MainUnit.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTabBar>

#include <optional>

// The list model keeps a reference to this object, so a newly opened set is read into it in place.
TDatFile CurrentLevelSet;
uint32_t TotalScore = 0;
uint16_t HighestLevel = 0;
uint16_t CurrentLevel = 0;

TMainForm* MainForm = nullptr;
TEXEStats* EXEStats = nullptr;
TOptions* Options = nullptr;
TFilePropertiesForm* FilePropertiesForm = nullptr;

namespace {

const char* const QxlOfferText =
    "NOTE: You can rename this .dat file to .qxl. This allows you to open it just by double-clicking\r"
    "on it. However, if you have an EXE file bound to it, you will probably want to copy it instead\r"
    "of just renaming it.\r"
    "\r"
    "Press Yes to rename it, No to copy it, or Cancel to do nothing\r"
    "(You can turn off this message from the options area)";

// Items of the level list are 13 pixels high.
class TLevelItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Just the height is replaced; the width still follows the text, so the list can work out how
    // far it must scroll.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(13);
        return size;
    }
};

void SetStyle(QWidget* control, bool bold, bool italic)
{
    QFont font = control->font();
    font.setBold(bold);
    font.setItalic(italic);
    control->setFont(font);
}

// A press in the level list below its last level changes nothing: the selection and the level
// shown stay (the list would otherwise clear its selection and leave the panels showing a level
// no longer chosen).
class KeepSelectionBelowTheLastItem : public QObject {
public:
    explicit KeepSelectionBelowTheLastItem(QListView* list) : QObject(list), FList(list) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // Returning true swallows the press before the list sees it. The position is in viewport
        // coordinates, as indexAt expects, which is why the filter sits on the viewport and not on
        // the list.
        return !FList->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    }

private:
    QListView* FList;
};

// A control's text is a zero-ended string: a zero byte inside a level's text ends what it shows.
QString ControlText(const std::string& text) { return ToQ(text.substr(0, text.find('\0'))); }

void SetText(QWidget* control, const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(ControlText(text));
        // Setting the text leaves the cursor at its end, which would scroll a long title or hint
        // so that its beginning is out of sight.
        edit->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText(ControlText(text));
    }
}

}  // namespace

// The level list's entries: the first Count levels of the open set as "number - title", made only
// for the rows the list shows, so a set of any size fills the list at once.
class TLevelListModel : public QAbstractListModel {
public:
    TLevelListModel(const TDatFile& set, QObject* parent) : QAbstractListModel(parent), FSet(set) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FCount;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) ||
            !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        // The row is within Levels because Show caps the count. That holds only while the vector
        // is not shrunk behind the model's back, so OpenDatFile calls Show(0) before it resizes.
        return ToQ(LevelListEntry(FSet.Levels[size_t(index.row())]));
    }

    // The flags that list items have always had, so the entries keep their accessible states.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    }

    // Shows the first count levels of the set (never more than it holds), with no selection.
    void Show(int count)
    {
        // A reset makes the view forget its rows, current item and selection together, so the
        // caller has to select a row again afterwards.
        beginResetModel();
        FCount = std::min<int>(count, int(FSet.Levels.size()));
        endResetModel();
    }

private:
    const TDatFile& FSet;
    int FCount = 0;
};

TMainForm::TMainForm(const TMainFormSetup& setup, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMainForm>()), FSetup(setup)
{
    MainForm = this;  // the form is reachable while its creation runs, as UpdateMainFormButtons needs
    ui->setupUi(this);
    FitCaptions(this);  // the captions get the width that the platform's font needs
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(296, 120);
    PressFocusedButtonOnReturn(this, nullptr);  // the main window has no default button
    // Read-only fields: button-face background, black text.
    for (QWidget* field : {static_cast<QWidget*>(ui->Name), static_cast<QWidget*>(ui->Pass),
                           static_cast<QWidget*>(ui->Quibs), static_cast<QWidget*>(ui->TimeLimit),
                           static_cast<QWidget*>(ui->LevelHint), static_cast<QWidget*>(ui->TotScore),
                           static_cast<QWidget*>(ui->HighLev), static_cast<QWidget*>(ui->LastLev),
                           static_cast<QWidget*>(ui->LvlScore), static_cast<QWidget*>(ui->LvlTime)}) {
        // Each field keeps its own palette apart from these two colours, so the rest of its look
        // is untouched.
        QPalette p = field->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        p.setColor(QPalette::Text, Qt::black);
        field->setPalette(p);
    }
    FLevelList = new TLevelListModel(CurrentLevelSet, this);
    ui->lsLevels->setModel(FLevelList);
    ui->lsLevels->setItemDelegate(new TLevelItemDelegate(ui->lsLevels));
    ui->lsLevels->viewport()->installEventFilter(new KeepSelectionBelowTheLastItem(ui->lsLevels));
    ui->InfoTabs->addTab("Level Stats");
    ui->InfoTabs->addTab("Score Data");
    // The tabs are added and chosen before currentChanged is connected further down, so this setup
    // does not run InfoTabsChange.
    ui->InfoTabs->setCurrentIndex(0);

    ProgImages = MakeProgramImages();
    ui->Open->setIcon(MakeOpenGlyph());
    ui->ExitButton->setIcon(MakeExitGlyph());

    // Connects a signal to a member function and drops the signal's arguments. Each call goes
    // through RunHandler, so the handlers share one way of dealing with exceptions instead of
    // letting them out into Qt's event loop.
    auto on = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    on(ui->Open, &QPushButton::clicked, &TMainForm::OpenClick);
    on(ui->Refresh, &QPushButton::clicked, &TMainForm::RefreshClick);
    on(ui->Edit, &QPushButton::clicked, &TMainForm::EditClick);
    on(ui->EditEtc, &QPushButton::clicked, &TMainForm::EditEtcClick);
    on(ui->Play, &QPushButton::clicked, &TMainForm::PlayClick);
    on(ui->PlayEtc, &QPushButton::clicked, &TMainForm::PlayEtcClick);
    on(ui->MakeEXE, &QPushButton::clicked, &TMainForm::MakeEXEClick);
    on(ui->Help, &QPushButton::clicked, &TMainForm::HelpClick);
    on(ui->OptionsButton, &QPushButton::clicked, &TMainForm::OptionsButtonClick);
    // The button triggers the action instead of calling the handler, so the handler's one
    // connection is the action's, further down.
    connect(ui->PropertiesButton, &QPushButton::clicked, ui->FileProperties, &QAction::trigger);
    on(ui->ExitButton, &QPushButton::clicked, &TMainForm::ExitButtonClick);
    on(ui->InfoTabs, &QTabBar::currentChanged, &TMainForm::InfoTabsChange);
    // A mouse click moves the current row before it selects the item: the level is shown once the
    // selection has followed, whether by mouse or by keyboard.
    connect(ui->lsLevels->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // SelectRow sets this flag while it changes the selection; its callers then call
        // lsLevelsClick themselves, so the level is not shown twice.
        if (!FSelectingQuietly)
            RunHandler([this] { lsLevelsClick(); });
    });
    on(ui->lsLevels, &QListView::doubleClicked, &TMainForm::lsLevelsDblClick);
    on(ui->NQQX, &QAction::triggered, &TMainForm::NQQXExecute);
    on(ui->PV, &QAction::triggered, &TMainForm::PVExecute);
    on(ui->QXEdit, &QAction::triggered, &TMainForm::QXEditExecute);
    on(ui->QuibEdit, &QAction::triggered, &TMainForm::QuibEditExecute);
    on(ui->Wkshp, &QAction::triggered, &TMainForm::WkshpExecute);
    on(ui->FileProperties, &QAction::triggered, &TMainForm::FilePropertiesExecute);

    // This has to exist before FormCreate runs, which sets its file name.
    HTMLHelp = new THTMLHelp(this);
    HTMLHelp->SetMaximizeOnShow(false);

    RunHandler([this] { FormCreate(); });
}

TMainForm::~TMainForm()
{
    // The pointer is cleared just when it still names this form, so destroying one form cannot
    // unhook another that has taken its place.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    // The platform's named mutex "QXLM" only marks a running manager; nothing here or elsewhere
    // waits on it, so it has no counterpart.
    FExeDir = FSetup.ExeDir;
    // The slash lets file names be appended directly. An empty folder stays empty, because a lone
    // slash would turn the names into paths from the root.
    if (!FExeDir.empty() && FExeDir.back() != '/')
        FExeDir += '/';
    FRegKey = "SOFTWARE\\QXTools\\QXLM";
    FOpenDialogFolder = CurrentFolder();
    FSaveEXEDialogFolder = CurrentFolder();
    // "QXTools.chm" is preferred when it exists. The fallback name is set without a test; a
    // missing file comes to light when a topic is asked for, in DoHtmlHelp.
    std::string tools = ExistingFile(FExeDir + "QXTools.chm");
    HTMLHelp->SetFileName(!tools.empty() ? tools : FExeDir + "QXLM.chm");
    // The order matters from here on: the buttons depend on the settings just read, and a set
    // named on the command line reads its progress from the score file that may just have been
    // seeded.
    ReadRegistry();
    SeedScoreFile();
    TOptions::UpdateMainFormButtons();
    HandleCommandLine();
}

void TMainForm::ReadRegistry()
{
    TRegistry reg;
    if (reg.OpenKey(FRegKey + "\\Paths", true)) {
        // The position in this list is the program number that FindProgram uses as its index into
        // FProgPaths, so the names must stay in the order of those numbers.
        static const char* const names[ProgramCount] = {"Quibs", "Pavo", "QXEdit", "QuibEdit", "QuibsWorkshop"};
        for (int i = 0; i < ProgramCount; ++i) FSettings.FProgPaths[size_t(i)] = reg.ReadString(names[i]);
    }
    reg.CloseKey();
    // These two are set before the options key is opened, so that a failed open still leaves
    // values which PlayClick and EditClick can turn into menu positions.
    FSettings.FDefEditor = 2;
    FSettings.FDefPlayer = 0;
    if (!reg.OpenKey(FRegKey + "\\Options", true))
        return;
    // Values the manager never writes would name no menu item: they count as the defaults, each
    // at once, so a read that raises further on leaves no such value behind.
    if (reg.ValueExists("DefEditor"))
        FSettings.FDefEditor = uint8_t(reg.ReadInteger("DefEditor") + 2);
    if (FSettings.FDefEditor < 2 || FSettings.FDefEditor > 4)
        FSettings.FDefEditor = 2;
    if (reg.ValueExists("DefPlayer"))
        FSettings.FDefPlayer = uint8_t(reg.ReadInteger("DefPlayer"));
    if (FSettings.FDefPlayer > 1)
        FSettings.FDefPlayer = 0;
    FSettings.FStartSel = false;
    // Defaults for values that are not in the registry yet; each is replaced below only if its
    // value exists.
    FSettings.FEditSel = FSettings.FDblClickSel = FSettings.FShowRenameDlg = true;
    if (reg.ValueExists("StartSel"))
        FSettings.FStartSel = reg.ReadBool("StartSel");
    if (reg.ValueExists("EditSel"))
        FSettings.FEditSel = reg.ReadBool("EditSel");
    if (reg.ValueExists("DblClickSel"))
        FSettings.FDblClickSel = reg.ReadBool("DblClickSel");
    if (reg.ValueExists("ShowRenameDlg"))
        FSettings.FShowRenameDlg = reg.ReadBool("ShowRenameDlg");
}

void TMainForm::SeedScoreFile()
{
    char folder[4096];
    GetWindowsDirectory(folder, sizeof folder);
    std::string seed = ExistingFile(std::string(folder) + "/Plexova.plm");
    std::string score = ScoreFilePath();
    // The seed is copied only while there is no score file, so progress already recorded is left
    // alone.
    if (!seed.empty() && ExistingFile(score).empty())
        CopyFileTo(seed, score, true);
}

void TMainForm::HandleCommandLine()
{
    // The first argument is a level set or an info file, the second a level number. A bad first
    // argument is reported but does not stop the second from being handled.
    const auto& args = FSetup.Args;
    if (args.empty() || args[0].empty())
        return;
    const std::string first = ExistingFile(args[0]);
    if (first.empty()) {
        MessageDlg("Invalid filename: " + PathAsText(args[0]), TMsgDlgType::mtError, mbOK);
    } else {
        std::string ext = LowerCase(ExtractFileExt(first));
        if (ext != ".qxi" && ext != ".bold") {
            FCurrentFile = first;
            OpenDatFile();
        } else {
            // An info file stands for the set beside it: "a.qxi" looks for "a.dat" and then
            // "a.qxl". The loop has no break, so the later match is the one kept.
            std::string base = ChangeFileExtToNothing(first);
            bool found = false;
            for (const char* ext : {".dat", ".qxl"}) {  // a .qxl wins over a .dat
                if (std::string set = ExistingFile(base + ext); !set.empty()) {
                    FCurrentFile = set;
                    found = true;
                }
            }
            if (found)
                OpenDatFile();
            else
                MessageDlg("Could not find a levelset to go with the info file!", TMsgDlgType::mtError, mbOK);
        }
    }
    if (args.size() < 2)
        return;
    auto number = TryStrToInt(args[1]);
    if (!number) {
        MessageDlg("Invalid level number: " + PathAsText(args[1]), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Level numbers count from 1 and rows from 0, so "5" selects row 4. SelectRow is quiet, hence
    // the explicit call that shows the level.
    SelectRow(*number - 1);
    lsLevelsClick();
}

int TMainForm::SelectedIndex() const
{
    // The current item may stay set after its selection is gone, so it counts only while it is
    // also selected. Callers take -1 to mean that no level is chosen.
    const QModelIndex current = ui->lsLevels->currentIndex();
    if (!current.isValid() || !ui->lsLevels->selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void TMainForm::SelectRow(int row)
{
    // The old value is put back instead of false, so a call made while the flag is already set
    // does not switch the signal on too early.
    const bool quiet = FSelectingQuietly;
    FSelectingQuietly = true;
    ui->lsLevels->selectionModel()->setCurrentIndex(FLevelList->index(row), QItemSelectionModel::ClearAndSelect);
    FSelectingQuietly = quiet;
}

void TMainForm::OpenDatFile()
{
    auto file = std::make_unique<TDatReader>(FCurrentFile);
    // The list is emptied before Levels is resized, because the model reads its rows straight from
    // that vector.
    FLevelList->Show(0);
    CurrentLevelSet.Signature = ReadSignature(*file);
    if (!SignatureAccepted(CurrentLevelSet.Signature)) {
        MessageDlg("Invalid levelset file!", TMsgDlgType::mtError, mbOK);
        return;
    }
    // The reader is passed by reference since the offer may close it and open another file; either
    // way it comes back standing just after the signature, where the level count follows.
    MakeQxlOffer(file);
    CurrentLevelSet.LevelCount = file->ReadWord();
    CurrentLevelSet.Levels.resize(CurrentLevelSet.LevelCount);
    {
        // The list shows the records read, also when a read error ends the open.
        int read = 0;
        // The destructor runs however the block is left. If the eleventh record raises, read is 10
        // and the list shows ten levels while the exception travels on.
        struct ShowRead {
            TLevelListModel* list;
            const int& read;
            ~ShowRead() { list->Show(read); }
        } show{FLevelList, read};
        for (TShortLevelData& level : CurrentLevelSet.Levels) {
            ReadLevelRecord(*file, level);
            // Counted after the record is complete, so one that was read halfway is not listed.
            ++read;
        }
    }
    file.reset();
    ReadScoresAndInfo();
    UpdateWindow();
}

void TMainForm::MakeQxlOffer(std::unique_ptr<TDatReader>& file)
{
    // The length test comes first because size() - 4 would wrap around for a shorter name and make
    // substr raise.
    if (FCurrentFile.size() < 4 || LowerCase(FCurrentFile.substr(FCurrentFile.size() - 4)) != ".dat" ||
        !FSettings.FShowRenameDlg)
        return;
    int answer = MessageDlg(QxlOfferText, TMsgDlgType::mtInformation, mbYes | mbNo | mbCancel);
    // Cancel, or closing the message, leaves the reader open and in position, so the caller reads
    // on from the original file.
    if (answer != mrYes && answer != mrNo)
        return;
    // The reader lets go of the file before it is renamed or copied.
    file.reset();
    // Three characters are dropped and the dot stays: "Set.DAT" becomes "Set.qxl".
    std::string newPath = FCurrentFile.substr(0, FCurrentFile.size() - 3) + "qxl";
    // Neither way replaces a file already at the new name, whatever the case of its letters;
    // failures are not reported, and the open then reads whatever stands there.
    const std::string existing = ExistingFile(newPath);
    if (!existing.empty())
        newPath = existing;
    if (answer == mrYes) {
        // When the new name is already taken, nothing is renamed and the file found there is
        // opened instead.
        if (existing.empty())
            RenameNoReplace(FCurrentFile, newPath);
    } else {
        CopyFileTo(FCurrentFile, newPath, true);
    }
    FCurrentFile = newPath;
    file = std::make_unique<TDatReader>(FCurrentFile);
    file->ReadLong();  // past the signature, which is not tested again
}

void TMainForm::ReadScoresAndInfo()
{
    CurrentLevelSet.HasInfo = false;
    // The info fields are reset first, so a set without an info file does not show the name or
    // total of the one opened before. UpdateWindow works out the new total.
    FInfo.FInfoFile = "(None Found)";
    FInfo.FBoldTotal = 0;
    std::string info = FindInfoFile(FCurrentFile);
    if (!info.empty()) {
        // Just the bare name is kept for display; the local variable still has the full path that
        // the reading below needs.
        FInfo.FInfoFile = ExtractFileName(info);
        CurrentLevelSet.HasInfo = true;
    }
    // Each file is read once for the whole pass, and let go of when the pass ends or fails.
    const ProfileSnapshot score(ScoreFilePath().c_str());
    std::optional<ProfileSnapshot> infoFile;
    if (CurrentLevelSet.HasInfo)
        infoFile.emplace(info.c_str());
    const std::string section = ScoreSectionName(FCurrentFile);
    // A set that has no section in the score file reads as 0 for these three, and UpdateWindow
    // then selects the first level.
    TotalScore = uint32_t(ReadProfileInteger(score, section, "Current Score", 0));
    HighestLevel = uint16_t(ReadProfileInteger(score, section, "Highest Level", 0));
    CurrentLevel = uint16_t(ReadProfileInteger(score, section, "Current Level", 0));
    for (size_t n = 1; n <= CurrentLevelSet.Levels.size(); ++n) {
        TShortLevelData& level = CurrentLevelSet.Levels[n - 1];
        // The same key is used in both files: "Level3" holds the progress value in the set's
        // section of the score file, and the bold time under "Bolds" in the info file.
        const std::string key = "Level" + std::to_string(n);
        ApplyProgressValue(ReadProfileString(score, section, key, ""), level);
        if (CurrentLevelSet.HasInfo)
            level.BoldTime = uint16_t(ReadProfileInteger(*infoFile, "Bolds", key, 0));
    }
    if (CurrentLevelSet.HasInfo) {
        FInfo.FInfoAuthor = ReadProfileString(*infoFile, "FileInfo", "Author", "Unknown");
        FInfo.FInfoVersion = ReadProfileString(*infoFile, "FileInfo", "Version", "N/A");
        FInfo.FInfoComments = ReadProfileString(*infoFile, "FileInfo", "Comments", "");
        // The author and date of the bold times sit under "Info" in a .bold file and under
        // "BoldInfo" in other info files.
        const char* boldSection = LowerCase(ExtractFileExt(info)) == ".bold" ? "Info" : "BoldInfo";
        FInfo.FBoldAuthor = ReadProfileString(*infoFile, boldSection, "Author", "Unknown");
        FInfo.FBoldDate = ReadProfileString(*infoFile, boldSection, "Date", "Unknown");
    }
}

void TMainForm::UpdateWindow()
{
    for (QPushButton* b : {ui->Refresh, ui->Edit, ui->EditEtc, ui->Play, ui->PlayEtc, ui->MakeEXE})
        b->setEnabled(true);
    SetText(ui->TotScore, std::to_string(TotalScore));
    SetText(ui->HighLev, std::to_string(HighestLevel));
    SetText(ui->LastLev, std::to_string(CurrentLevel));
    // Back to plain first, since the last set may have left the total bold or italic.
    SetStyle(ui->TotScore, false, false);
    if (CurrentLevelSet.HasInfo) {
        FInfo.FBoldTotal = BoldTotal(CurrentLevelSet);
        // With a bold total of 5000, a score of 5000 is shown bold, 5200 bold and italic, and 4800
        // plain. The single level's time and score below follow the same scheme.
        if (FInfo.FBoldTotal == TotalScore)
            SetStyle(ui->TotScore, true, false);
        else if (FInfo.FBoldTotal < TotalScore)
            SetStyle(ui->TotScore, true, true);
    }
    // CurrentLevel counts from 1 and 0 means none recorded: 12 selects row 11, and 0 selects row
    // 0.
    SelectRow(CurrentLevel > 0 ? CurrentLevel - 1 : 0);
    lsLevelsClick();
}

void TMainForm::lsLevelsClick()
{
    int row = SelectedIndex();
    // With nothing selected the panels keep what they show. The size test also covers an empty
    // set, for which UpdateWindow still asks for row 0.
    if (row < 0 || size_t(row) >= CurrentLevelSet.Levels.size())
        return;
    const TShortLevelData& L = CurrentLevelSet.Levels[size_t(row)];
    SetText(ui->Quibs, std::to_string(L.QuibsRequired));
    SetText(ui->LevelHint, L.Hint);
    SetText(ui->Name, L.Title);
    ui->Pass->setText(ControlText(L.Password).toUpper());
    ui->Pass->setCursorPosition(0);
    SetText(ui->TimeLimit, L.TimeLimit == 0 ? "---" : std::to_string(L.TimeLimit));
    SetText(ui->LvlScore, L.Score == 0 ? "Unsolved" : std::to_string(L.Score));
    // No time left has two meanings: "---" for a level that is solved, "N/A" for one that is not.
    SetText(ui->LvlTime, L.TimeLeft != 0 ? std::to_string(L.TimeLeft) : L.Solved ? "---" : "N/A");
    ui->LvlPlayed->setChecked(L.Played);
    ui->LvlSolved->setChecked(L.Solved);
    SetStyle(ui->LvlScore, false, false);
    SetStyle(ui->LvlTime, false, false);
    if (CurrentLevelSet.HasInfo) {
        // A time of 0 is not compared, otherwise an unplayed level would match a bold time of 0
        // and be shown as equal to it.
        if (L.TimeLeft > 0) {
            if (L.TimeLeft == L.BoldTime)
                SetStyle(ui->LvlTime, true, false);
            else if (L.TimeLeft > L.BoldTime)
                SetStyle(ui->LvlTime, true, true);
        }
        uint32_t bold = L.BoldScore();
        if (L.Score == bold)
            SetStyle(ui->LvlScore, true, false);
        else if (L.Score > bold)
            SetStyle(ui->LvlScore, true, true);
    } else if (L.Solved && L.TimeLeft == 0 && L.TimeLimit == 0) {
        SetStyle(ui->LvlScore, true, false);
    }
}

void TMainForm::OpenClick()
{
    FileDialogRequest request{
        false,  "",   FOpenDialogFolder, "", "Quibbix Levels (*.dat;*.qxl)|*.dat;*.qxl|All files (*.*)|*.*",
        ".dat", false};
    auto chosen = RunFileDialog(this, request);
    // Cancelling keeps the current file and set as they are.
    if (!chosen)
        return;
    FCurrentFile = *chosen;
    OpenDatFile();
}

void TMainForm::RefreshClick()
{
    if (!FCurrentFile.empty())
        OpenDatFile();
}

// The setting is a position in the menu, so the actions must stay in the order that the options
// use. Triggering the action runs the same handler as choosing it from the menu.
void TMainForm::PlayClick() { ui->PlayModes->actions().at(FSettings.FDefPlayer)->trigger(); }

void TMainForm::EditClick() { ui->EditModes->actions().at(FSettings.FDefEditor - 2)->trigger(); }

void TMainForm::PlayEtcClick()
{
    // The button stays enabled once a set has been opened, even if a later open ends with an empty
    // list, so the row count decides whether the menu appears.
    if (FLevelList->rowCount() > 0)
        ui->PlayModes->exec(QCursor::pos());
}

void TMainForm::EditEtcClick()
{
    if (FLevelList->rowCount() > 0)
        ui->EditModes->exec(QCursor::pos());
}

void TMainForm::HelpClick() { HTMLHelp->ShowTopic("Files\\QXLM.htm"); }

void TMainForm::OptionsButtonClick() { ShowModal(Options); }

void TMainForm::InfoTabsChange()
{
    bool stats = ui->InfoTabs->currentIndex() == 0;
    // The two panels share one place: the chosen one is moved to x = 0 and the other 200 pixels to
    // the left, out of view.
    ui->LevelStats->move(stats ? 0 : -200, ui->LevelStats->y());
    ui->ScoreData->move(stats ? -200 : 0, ui->ScoreData->y());
}

void TMainForm::lsLevelsDblClick()
{
    if (!FSettings.FDblClickSel || SelectedIndex() < 0)
        return;
    // A double click plays from the chosen level whatever the start option says. The option is
    // switched on for this one call, and Restore puts the user's value back even if starting the
    // program raises.
    bool saved = FSettings.FStartSel;
    FSettings.FStartSel = true;
    struct Restore {
        bool& field;
        bool value;
        ~Restore() { field = value; }
    } restore{FSettings.FStartSel, saved};
    PlayClick();
}

void TMainForm::ExitButtonClick() { close(); }

bool TMainForm::FindProgram(int program)
{
    // A reference, so the path found below is written back into the settings and used by the
    // caller. A configured path is tried first, then the default file name in the program's own
    // folder.
    std::string& path = FSettings.FProgPaths[size_t(program)];
    if (!path.empty()) {
        if (std::string found = ExistingFile(path); !found.empty()) {
            path = found;
            return true;
        }
    }
    std::string fallback = ExistingFile(FExeDir + DefaultProgramFile(program));
    if (!fallback.empty()) {
        path = fallback;
        return true;
    }
    // OK opens the options so that the path can be set there. The answer is still false, so the
    // user has to start the program again afterwards.
    if (MessageDlg(InvalidPathMessage(program), TMsgDlgType::mtError, mbOK | mbCancel) == mrOk)
        OptionsButtonClick();
    return false;
}

void TMainForm::NQQXExecute()
{
    if (FCurrentFile.empty() || !FindProgram(progNQ))
        return;
    // The game runs as a copy called "QXTemp.exe" in its own folder, with the level set beside it
    // as "QXT_Data". The copy is given the set's score section and level count, and the chosen
    // game file itself is not the one started.
    const std::string game = FSettings.FProgPaths[progNQ];
    const std::string folder = ExtractFilePath(game);
    const std::string section = ScoreSectionName(FCurrentFile);
    // Each copy is checked: a failed one is reported and nothing is started with stale files.
    CopyForPlay(FCurrentFile, folder + "QXT_Data");
    MakePlayCopy(game, folder + "QXTemp.exe", section, CurrentLevelSet.LevelCount);
    int row = SelectedIndex();
    // Starting at the selected level means changing the score file before the game starts, as the
    // game is handed no level on its command line.
    if (FSettings.FStartSel && row >= 0 && size_t(row) < CurrentLevelSet.Levels.size()) {
        const std::string score = ScoreFilePath();
        const int n = row + 1;
        const std::string key = "Level" + std::to_string(n);
        bool ok = true;
        // An empty value means the level has no entry yet, and it gets one that holds its
        // password. An existing entry is left alone, because it may already hold the player's
        // result.
        if (ReadProfileString(score, section, key, "").empty())
            ok = WritePrivateProfileString(section.c_str(), key.c_str(),
                                           CurrentLevelSet.Levels[size_t(row)].Password.c_str(), score.c_str());
        // Skipped when the first write failed, so the current level is not moved to a level whose
        // entry could not be made.
        if (ok)
            ok = WritePrivateProfileString(section.c_str(), "Current Level", std::to_string(n).c_str(),
                                           score.c_str());
        if (!ok)
            throw EIniFileException("Unable to write to " + score);
        // The variables and fields in memory follow what was just written, so the window is right
        // without opening the set again.
        CurrentLevel = uint16_t(n);
        SetText(ui->LastLev, std::to_string(n));
        CurrentLevelSet.Levels[size_t(row)].Played = true;
        ui->LvlPlayed->setChecked(true);
    }
    // The copy starts in its own folder, where it finds "QXT_Data" by its bare name.
    StartProgram({folder + "QXTemp.exe"}, folder);
}

void TMainForm::StartOutsideProgram(int program)
{
    if (FCurrentFile.empty() || !FindProgram(program))
        return;
    // The selected row goes along as an index from 0, or -1 for none, together with the two
    // options on using it; ProgramArguments turns these into the command line.
    StartRequest request{FSettings.FProgPaths[size_t(program)], FCurrentFile, FSettings.FStartSel,
                         FSettings.FEditSel, SelectedIndex()};
    StartProgram(ProgramArguments(program, request), "");
}

void TMainForm::PVExecute() { StartOutsideProgram(progPV); }
void TMainForm::QXEditExecute() { StartOutsideProgram(progQXEdit); }
void TMainForm::QuibEditExecute() { StartOutsideProgram(progQuibEdit); }
void TMainForm::WkshpExecute() { StartOutsideProgram(progQuibW); }

void TMainForm::MakeEXEClick()
{
    FOpenEXEDialogTitle = "Open source Quibs.exe";
    FOpenEXEDialogFileName = "Quibs.exe";
    auto source = RunFileDialog(this, {false, FOpenEXEDialogTitle, "", FOpenEXEDialogFileName,
                                       "Programs (*.exe)|*.exe|All files (*.*)|*.*", "exe", false});
    if (!source) {
        FOpenEXEDialogTitle = "Find Program";
        FOpenEXEDialogFileName.clear();
        return;
    }
    // The second dialog opens in the folder of the source program that was just chosen.
    FSaveEXEDialogFolder = ExtractFilePath(*source);
    auto target = RunFileDialog(this, {true, "Create Quibs.exe", FSaveEXEDialogFolder, "",
                                       "Programs (*.exe)|*.exe|All files (*.*)|*.*", "exe", true});
    if (!target)
        return;
    // The form is reused, so an earlier acceptance is cleared first; closing it without accepting
    // then counts as a refusal.
    EXEStats->FAccepted = false;
    ShowModal(EXEStats);
    if (!EXEStats->FAccepted)
        return;
    BoundCopyDetails details;
    details.SettingsFileName = EXEStats->SettingsFileName();
    details.DataFileName = EXEStats->DataFileName();
    int32_t last = StrToInt(EXEStats->MaxLevelText());
    int32_t transition = StrToInt(EXEStats->TransitionLevelText());
    // The range is tested on the 32-bit values, before they are narrowed: 65536 would otherwise
    // become 0 and pass as a level number.
    if (last < 1 || last > 65535 || transition < 1 || transition > 65535) {
        MessageDlg("Values must be between 1 and 65535", TMsgDlgType::mtError, mbOK);
        return;
    }
    details.LastLevel = uint16_t(last);
    details.TransitionLevel = uint16_t(transition);
    MakeBoundCopy(*source, *target, details);
}

void TMainForm::FilePropertiesExecute()
{
    // The dialog shows copies, so it is filled anew on each showing and before it becomes visible.
    FilePropertiesForm->Fill();
    ShowModal(FilePropertiesForm);
}

void CreateApplicationForms(const TMainFormSetup& setup)
{
    // Every form uses the platform's standard 8-point sans-serif face.
    QFont font("Arial");
    font.setPointSize(8);
    // Set before the forms are built, because their constructors fit the captions to the font in
    // use.
    QApplication::setFont(font);
    // The result need not be kept, since the constructor stores the form in MainForm. It also
    // handles the command line, so a set may be opened there while the three pointers below are
    // still null.
    new TMainForm(setup);
    EXEStats = new TEXEStats(MainForm);
    Options = new TOptions(MainForm);
    FilePropertiesForm = new TFilePropertiesForm(MainForm);
}

void DestroyApplicationForms()
{
    delete MainForm;  // owns the other three
    MainForm = nullptr;
    EXEStats = nullptr;
    Options = nullptr;
    FilePropertiesForm = nullptr;
    // The set is replaced only after the form is gone, because the form's list model refers to it.
    // With the scores reset too, forms created later start from an empty state.
    CurrentLevelSet = TDatFile();
    TotalScore = 0;
    HighestLevel = CurrentLevel = 0;
}
