// "New EXE Details": the names and level limits of a bound copy of the game program.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TEXEStats;
}

class TEXEStats : public QDialog {
    Q_OBJECT
public:
    explicit TEXEStats(QWidget* parent = nullptr);
    ~TEXEStats() override;

    std::unique_ptr<Ui::TEXEStats> ui;
    bool FAccepted = false;

    std::string SettingsFileName() const;
    std::string DataFileName() const;
    std::string MaxLevelText() const;
    std::string TransitionLevelText() const;

    void Button1Click();
    void Button2Click();
    void MaxLvlChange();
    void TranLvlChange();

private:
    void HoldInRange(class QLineEdit* edit);
};
