#pragma once

#include <QWidget>

#include <span>

struct Platform;
class WindowDirectory;
enum class WindowId;

// What sets one help page apart from the others.
struct HelpPageEntry {
    WindowId id;
    const char *name; // the window: Form31 .. Form34
    const char *caption;
    const char *textBox;  // Text1, or Text2 on the ordering page
    const char *textFile; // the page's text, a resource
    bool readOnly;
    bool scrollBar; // a vertical scroll bar; none otherwise
    bool formFont;  // the text in the form font; the window's default font otherwise
    const char *returnCaption;
    const char *webHelpLink; // HyperLink1, or HyperLink3 on the ordering page
    const char *orderLink;   // HyperLink2 on the ordering page only
};

// The four pages of the Help menu: Navigation, Certification, Read Me, Ordering.
std::span<const HelpPageEntry> helpPages();

// The fixed text of a help page as it is stored: lines ended with CR LF, the last one too.
QString helpPageText(const char *textFile);

// A help page: one long text, the web help link and Return. Shown over the
// main window; Return (or closing it by its frame) hides it and brings the
// main window to the front. It stays loaded, so it reopens as it was left.
class HelpPage final : public QWidget
{
    Q_OBJECT

public:
    HelpPage(const HelpPageEntry &page, Platform &platform, WindowDirectory &windows);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void returnToMain();

    const HelpPageEntry &m_page;
    WindowDirectory &m_windows;
};
