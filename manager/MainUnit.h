// The main window of the level-set manager: the level list, the level and score panels and the
// column of buttons, with the open level set and the settings it works with.
#pragma once

#include "DatFile.h"
#include "Programs.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TMainForm;
}
class QPixmap;
class THTMLHelp;
class TEXEStats;
class TOptions;
class TFilePropertiesForm;
class TLevelListModel;

// The open level set and the score globals read with it.
extern TDatFile CurrentLevelSet;
extern uint32_t TotalScore;
extern uint16_t HighestLevel;
extern uint16_t CurrentLevel;

// What the program hands the main window at its creation: the command line's arguments (without
// the program's own name) and the program's folder.
struct TMainFormSetup {
    std::vector<std::string> Args;
    std::string ExeDir;  // with a trailing separator
};

// The settings that the Options dialog shows and saves, kept by the main window from start-up to
// exit.
struct TManagerSettings {
    std::array<std::string, ProgramCount> FProgPaths;  // indexed by program number; empty: not set
    uint8_t FDefEditor = 2;  // program number 2 to 4
    uint8_t FDefPlayer = 0;  // program number 0 or 1
    bool FStartSel = false;
    bool FEditSel = true;
    bool FDblClickSel = true;
    bool FShowRenameDlg = true;
};

// What the opens found beside the levels: the info file's name and texts and the bold total.
struct TLevelSetInfo {
    std::string FInfoFile;
    std::string FBoldAuthor, FInfoAuthor, FInfoVersion, FInfoComments;
    uint32_t FBoldTotal = 0;
    std::string FBoldDate;
};

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(const TMainFormSetup& setup, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The controls, the pop-up menus and the actions.
    std::unique_ptr<Ui::TMainForm> ui;
    // The other components without a window.
    std::vector<QPixmap> ProgImages;
    THTMLHelp* HTMLHelp = nullptr;

    const std::string& CurrentFile() const { return FCurrentFile; }
    const TLevelSetInfo& LevelSetInfo() const { return FInfo; }
    const std::string& RegKey() const { return FRegKey; }
    const TManagerSettings& Settings() const { return FSettings; }
    // The Options dialog's save, field by field as it goes.
    void SetSettings(const TManagerSettings& settings) { FSettings = settings; }

    void OpenDatFile();
    int SelectedIndex() const;  // -1 when no level is selected

    // Published handlers.
    void FormCreate();
    void OpenClick();
    void RefreshClick();
    void PlayClick();
    void EditClick();
    void PlayEtcClick();
    void EditEtcClick();
    void HelpClick();
    void OptionsButtonClick();
    void InfoTabsChange();
    void lsLevelsClick();
    void lsLevelsDblClick();
    void ExitButtonClick();
    void MakeEXEClick();
    void NQQXExecute();
    void PVExecute();
    void QXEditExecute();
    void QuibEditExecute();
    void WkshpExecute();
    void FilePropertiesExecute();

private:
    void ReadRegistry();
    void SeedScoreFile();
    void HandleCommandLine();
    void MakeQxlOffer(std::unique_ptr<TDatReader>& file);
    void ReadScoresAndInfo();
    void UpdateWindow();
    // The program path step; false (after the message) when the program cannot be found.
    bool FindProgram(int program);
    void StartOutsideProgram(int program);
    // Makes row the list's current and only selected row (none when it is outside the list),
    // without the list's handler.
    void SelectRow(int row);

    std::string FCurrentFile;
    std::string FExeDir;
    std::string FRegKey;
    TManagerSettings FSettings;
    TLevelSetInfo FInfo;
    // The file dialogs' state that outlives one use.
    std::string FOpenDialogFolder;
    std::string FSaveEXEDialogFolder;
    std::string FOpenEXEDialogTitle = "Find Program";
    std::string FOpenEXEDialogFileName;

    TMainFormSetup FSetup;
    TLevelListModel* FLevelList = nullptr;
    bool FSelectingQuietly = false;
};

extern TMainForm* MainForm;
extern TEXEStats* EXEStats;
extern TOptions* Options;
extern TFilePropertiesForm* FilePropertiesForm;

// Creates the four forms in the program's order (MainForm, EXEStats, Options,
// FilePropertiesForm) and destroys them, releasing the open level set.
void CreateApplicationForms(const TMainFormSetup& setup);
void DestroyApplicationForms();
