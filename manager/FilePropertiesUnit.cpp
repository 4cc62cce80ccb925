/*
 * Shows the open level set's file names, info texts and scores in a tabbed dialog. Fill copies
 * them from the main form and the shared level set into the widgets, and it has to run before the
 * dialog is shown. Showing the dialog then calls FormShow, which puts "N/A" where the file name or
 * folder came out empty. The widgets hold copies, so a later open shows here only after another
 * Fill.
 */
#include "FilePropertiesUnit.h"

#include "Conversions.h"
#include "DialogKeys.h"
#include "Dialogs.h"
#include "MainUnit.h"
#include "ui_FilePropertiesUnit.h"

TFilePropertiesForm::TFilePropertiesForm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFilePropertiesForm>())
{
    ui->setupUi(this);
    FitCaptions(this);  // the captions get the width that the platform's font needs
    SetDialogFrame(this);
    KeepOpenOnEscape(this);  // no cancel button
    PressFocusedButtonOnReturn(this, ui->bOK);
    const int scoreWidths[] = {42, 38, 80, 36};
    // Scores has a fourth column, for the comparison with the bold time; BoldScores takes just the
    // first three widths.
    for (int c = 0; c < 4; ++c) ui->Scores->setColumnWidth(c, scoreWidths[c]);
    for (int c = 0; c < 3; ++c) ui->BoldScores->setColumnWidth(c, scoreWidths[c]);
    connect(ui->bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
}

TFilePropertiesForm::~TFilePropertiesForm() = default;

void TFilePropertiesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFilePropertiesForm::Fill()
{
    const TLevelSetInfo& m = MainForm->LevelSetInfo();
    const std::string& file = MainForm->CurrentFile();
    const TDatFile& set = CurrentLevelSet;
    const bool info = set.HasInfo;
    std::string folder = ExtractFilePath(file);
    ui->DATFileName->setText(PathToQ(ExtractFileName(file)));
    ui->DATFilePath->setText(PathToQ(folder));
    ui->InfoFileName->setText(PathToQ(m.FInfoFile));
    ui->TotScore->setText(QString::number(TotalScore));
    ui->HighLev->setText(QString::number(HighestLevel));
    ui->RecentLev->setText(QString::number(CurrentLevel));
    ui->Author->setText(info ? ToQ(m.FInfoAuthor) : "Unknown");
    ui->Version->setText(info ? ToQ(m.FInfoVersion) : "N/A");
    ui->Comments->setPlainText(info ? ToQ(m.FInfoComments) : QString());
    ui->BoldScore->setText(info ? QString::number(m.FBoldTotal) : "N/A");
    ui->BoldAuthor->setText(info ? ToQ(m.FBoldAuthor) : "N/A");
    ui->BoldDate->setText(info ? ToQ(m.FBoldDate) : "N/A");
    ui->PropertyPages->setTabVisible(ui->PropertyPages->indexOf(ui->Bolds), info);

    // Clearing drops the rows but keeps the headers. The dialog object is reused, so without this
    // each Fill would append to the rows of the last one.
    ui->Scores->clear();
    ui->BoldScores->clear();
    ui->Scores->setColumnWidth(3, info ? 36 : 0);
    ui->Scores->setColumnHidden(3, !info);
    // n is the level number shown, counted from 1, while Levels is indexed from 0.
    for (size_t n = 1; n <= set.Levels.size() && n <= set.LevelCount; ++n) {
        const TShortLevelData& level = set.Levels[n - 1];
        QStringList row{QString::number(n)};
        const bool done = level.Played && level.Solved;
        if (done) {
            row << (level.TimeLeft == 0 ? QString("---") : QString::number(level.TimeLeft))
                << QString::number(level.Score);
        } else {
            row << "???" << (level.Played ? "Unsolved" : "Not Played");
        }
        if (info) {
            // With a bold time of 100, a solved level with 100 left gives "Yes", one with 120
            // gives "+20", and one with 90, or an unsolved one, gives "No".
            if (done && level.TimeLeft == level.BoldTime)
                row << "Yes";
            else if (done && level.TimeLeft > level.BoldTime)
                row << "+" + QString::number(level.TimeLeft - level.BoldTime);
            else
                row << "No";
        }
        ui->Scores->addTopLevelItem(new QTreeWidgetItem(row));
        if (info) {
            // The last column is ten points per unit of bold time plus 500 per level number: level
            // 3 with a bold time of 100 gives 1000 + 1500 = 2500.
            QStringList bold{QString::number(n),
                             level.BoldTime == 0 ? QString("---") : QString::number(level.BoldTime),
                             QString::number(uint32_t(level.BoldTime) * 10 + uint32_t(n) * 500)};
            ui->BoldScores->addTopLevelItem(new QTreeWidgetItem(bold));
        }
    }
    // The dialog starts on the General page again, whichever page was in front when it was last
    // closed.
    ui->PropertyPages->setCurrentWidget(ui->General);
}

void TFilePropertiesForm::FormShow()
{
    if (ui->DATFileName->text().isEmpty())
        ui->DATFileName->setText("N/A");
    if (ui->DATFilePath->text().isEmpty())
        ui->DATFilePath->setText("N/A");
}

void TFilePropertiesForm::bOKClick() { accept(); }
void TFilePropertiesForm::bCancelClick() { reject(); }
