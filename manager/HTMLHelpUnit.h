// THTMLHelp: shows topics of a compiled help file through the HTML help library, which the unit
// loads once when the program starts and unloads when it ends.
#pragma once

#include "Conversions.h"
#include "htmlhelp.h"

#include <QObject>

#include <cstdint>
#include <string>

class QWidget;

class EHTMLHelp : public Exception {
public:
    using Exception::Exception;
};
class EHTMLHelpNotInstalled : public EHTMLHelp {
public:
    using EHTMLHelp::EHTMLHelp;
};
class EHTMLHelpFileNotFound : public EHTMLHelp {
public:
    using EHTMLHelp::EHTMLHelp;
};

// The unit's library state. The library "hhctrl.ocx" is looked for beside the program; tests
// may load one from another place (answers whether its entry point was bound).
bool HelpLibraryBound();
bool LoadHelpLibrary(const std::string& path);
void UnloadHelpLibrary();

class THTMLHelp : public QObject {
    Q_OBJECT
public:
    explicit THTMLHelp(QObject* owner);
    ~THTMLHelp() override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name) { FFileName = name; }
    const std::string& WindowType() const { return FWindowType; }
    void SetWindowType(const std::string& type) { FWindowType = type; }
    bool MaximizeOnShow() const { return FMaximizeOnShow; }
    void SetMaximizeOnShow(bool on) { FMaximizeOnShow = on; }

    bool ShowTopic(const std::string& topic);
    void CloseAll();
    std::string GetHelpPath() const;
    // file null: no file handed in.
    HelpWindow DoHtmlHelp(const char* file, unsigned command, uintptr_t data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // the hidden window's procedure

private:
    QWidget* FHandle = nullptr;
    uint32_t FCookie = 0;
    std::string FWindowType;
    std::string FFileName;
    std::string FTopic;
    bool FMaximizeOnShow = false;
    bool FInitialized = false;
};
