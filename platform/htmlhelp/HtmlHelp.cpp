// The HTML help library: shows topics of compiled help files (.chm) in viewer windows of our own.
#include "htmlhelp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QTextBrowser>
#include <QUrl>

#include <chm_lib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One compiled help file, open while a viewer shows it.
class ChmFile {
public:
    explicit ChmFile(const std::string& path) : FFile(chm_open(path.c_str())) {}
    ~ChmFile()
    {
        if (FFile)
            chm_close(FFile);
    }
    bool IsOpen() const { return FFile != nullptr; }
    bool Read(const std::string& object, QByteArray& out)
    {
        chmUnitInfo info;
        if (!FFile || chm_resolve_object(FFile, object.c_str(), &info) != CHM_RESOLVE_SUCCESS)
            return false;
        out.resize(qsizetype(info.length));
        LONGINT64 got = chm_retrieve_object(FFile, &info, reinterpret_cast<unsigned char*>(out.data()), 0,
                                            LONGINT64(info.length));
        return got == LONGINT64(info.length);
    }

private:
    chmFile* FFile;
};

class Viewer : public QTextBrowser {
public:
    explicit Viewer(const std::string& path) : FChm(path), FPath(path)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        // A help window never keeps the program running: closing the program's own last window ends
        // it, and the program then closes the help windows.
        setAttribute(Qt::WA_QuitOnClose, false);
        setOpenExternalLinks(false);
        resize(640, 480);
        QFont font = this->font();
        font.setPointSize(10);  // pages read better than the dialogs' small face
        setFont(font);
        connect(this, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(documentTitle()); });
    }
    bool IsOpen() const { return FChm.IsOpen(); }
    const std::string& Path() const { return FPath; }
    bool HasObject(const std::string& object)
    {
        QByteArray bytes;
        return FChm.Read(object, bytes);
    }
    QVariant loadResource(int type, const QUrl& url) override
    {
        if (url.scheme() != "chm")
            return QTextBrowser::loadResource(type, url);
        QByteArray bytes;
        if (!FChm.Read(url.path().toStdString(), bytes))
            return {};
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromLatin1(bytes);
        return bytes;
    }

private:
    ChmFile FChm;
    std::string FPath;
};

std::map<std::string, std::unique_ptr<Viewer>> Viewers;  // one viewer per help file
uint32_t NextCookie = 1;

// "file.chm::/topic>window": the file, the object path (with "/" separators) and the window type.
void SplitHelpPath(const std::string& text, std::string& file, std::string& topic)
{
    std::string rest = text;
    if (size_t gt = rest.rfind('>'); gt != std::string::npos && rest.find("::/") < gt)
        rest.resize(gt);
    size_t sep = rest.find("::");
    file = rest.substr(0, sep);
    topic = sep == std::string::npos ? std::string() : rest.substr(sep + 2);
    for (char& c : topic)
        if (c == '\\')
            c = '/';
    if (!topic.empty() && topic[0] != '/')
        topic.insert(topic.begin(), '/');
}

HelpWindow DisplayTopic(const char* path)
{
    if (!path || !QApplication::instance())
        return 0;
    std::string file, topic;
    SplitHelpPath(path, file, topic);
    auto& viewer = Viewers[file];
    if (!viewer || !viewer->IsOpen())
        viewer = std::make_unique<Viewer>(file);
    if (!viewer->IsOpen()) {
        Viewers.erase(file);
        return 0;
    }
    if (topic.empty()) {
        // The file's default topic: the first page its project names, else an index page.
        for (const char* candidate : {"/index.htm", "/index.html", "/Files/QXLM.htm"})
            if (viewer->HasObject(candidate)) {
                topic = candidate;
                break;
            }
    }
    if (topic.empty() || !viewer->HasObject(topic))
        return 0;
    QUrl url;
    url.setScheme("chm");
    url.setPath(QString::fromStdString(topic));
    viewer->setSource(url);
    viewer->show();
    if (QGuiApplication::platformName() != "offscreen") {
        viewer->raise();
        viewer->activateWindow();
    }
    return reinterpret_cast<HelpWindow>(static_cast<QWidget*>(viewer.get()));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HelpWindow HtmlHelpA(HelpWindow caller, const char* file,
                                                                       unsigned command, uintptr_t data)
{
    switch (command) {
    case HH_DISPLAY_TOPIC: return DisplayTopic(file);
    case HH_CLOSE_ALL: Viewers.clear(); return 0;
    case HH_INITIALIZE:
        if (data)
            *reinterpret_cast<uint32_t*>(data) = NextCookie++;
        return 0;
    case HH_UNINITIALIZE: Viewers.clear(); return 0;
    case HH_PRETRANSLATEMESSAGE: return 0;  // the viewers take their own input
    default: return 0;
    }
}

extern "C" __attribute__((visibility("default"))) HelpWindow HtmlHelpW(HelpWindow caller, const char16_t* file,
                                                                       unsigned command, uintptr_t data)
{
    std::string narrow;
    if (file)
        for (const char16_t* p = file; *p; ++p) narrow += *p < 0x100 ? char(*p) : '?';
    return HtmlHelpA(caller, file ? narrow.c_str() : nullptr, command, data);
}
