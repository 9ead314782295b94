#pragma once

#include "app/MainWindow.h"
#include "text/TextEditors.h"
#include "widgets/ClickableLabel.h"
#include "widgets/StatusPanels.h"
#include "widgets/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <type_traits>

namespace sorvane::testsupport {

// The main window's controls as tests and the benchmark reach them: by object name, the way the
// end-to-end run and a user's eye find them, never through the window's members.
struct MainControls
{
    // Tool bar and top row.
    QToolBar *StandardToolBar = nullptr;
    QAction *btnQuit = nullptr;
    QAction *btnOpen = nullptr;
    QAction *separ12 = nullptr;
    QAction *btnURL = nullptr;
    QLineEdit *edtFontSize = nullptr;
    widgets::UpDown *UpDown1 = nullptr;
    QFontComboBox *EdtFontName = nullptr;
    QAction *btnColorFontH = nullptr;
    QAction *btnColorBackH = nullptr;
    QAction *btnColorFontB = nullptr;
    QAction *btnColorBackB = nullptr;
    QLineEdit *EdtNbrChars = nullptr;
    widgets::UpDown *UpDown2 = nullptr;
    QToolButton *btnGetCursor = nullptr;
    QToolButton *btnInfo = nullptr;
    // Body.
    QPushButton *BtnCopy = nullptr;
    QPushButton *BtnMoteur = nullptr;
    QCheckBox *CheckBoxCapture = nullptr;
    text::SourceEditor *richEdBrut = nullptr;
    QListWidget *lstBoxURL = nullptr;
    widgets::StatusPanels *StatusBarBrut = nullptr;
    widgets::ClickableLabel *lblChoixMode = nullptr;
    QPushButton *BtnPasteTrad = nullptr;
    text::ResultEditor *richEdTrad = nullptr;
    QPushButton *btnEnregistrer = nullptr;
    widgets::StatusPanels *StatusBarTrad = nullptr;
    // Menus and keys.
    QMenu *Options1 = nullptr;
    QAction *Preferences = nullptr;
    QAction *Compterlesmots1 = nullptr;
    QMenu *N1 = nullptr;
    QAction *Apropos1 = nullptr;
    QAction *Licence1 = nullptr;
    QAction *Credits = nullptr;
    QAction *itemRaccourcis = nullptr;
    QAction *itemWebPage = nullptr;
    QMenu *ppMenuH = nullptr;
    QAction *itemPaste = nullptr;
    QAction *Supprimertoutletexte1 = nullptr;
    QAction *itemAnnulerCapture = nullptr;
    QAction *itemTraduireTout = nullptr;
    QMenu *ppMenuB = nullptr;
    QAction *Enregistrer1 = nullptr;
    QAction *Annuler1 = nullptr;
    QAction *Supprimertoutletexte2 = nullptr;
    QAction *saveShortcut = nullptr;
    QAction *helpShortcut = nullptr;
};

namespace detail {

/// The window's own object of that name and type, not one of a dialog it owns (the capture
/// window reuses some names). A missing one stops the program with its name: every later check
/// would only fail on a null pointer.
template <typename T> T *ownControl(const TMain &main, const char *name)
{
    const QList<T *> found = main.findChildren<T *>(QString::fromLatin1(name));
    for (T *candidate : found) {
        bool own = true;
        for (QObject *up = candidate->parent(); up && up != &main; up = up->parent()) {
            const auto *widget = qobject_cast<QWidget *>(up);
            if (widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget)) {
                own = false;
                break;
            }
        }
        if (own)
            return candidate;
    }
    qFatal("The main window has no %s named \"%s\"", T::staticMetaObject.className(), name);
}

inline MainControls findMainControls(const TMain &main)
{
    MainControls c;
#define SORVANE_FIND_CONTROL(member)                                                                         \
    c.member = detail::ownControl<std::remove_pointer_t<decltype(c.member)>>(main, #member)
    SORVANE_FIND_CONTROL(StandardToolBar);
    SORVANE_FIND_CONTROL(btnQuit);
    SORVANE_FIND_CONTROL(btnOpen);
    SORVANE_FIND_CONTROL(separ12);
    SORVANE_FIND_CONTROL(btnURL);
    SORVANE_FIND_CONTROL(edtFontSize);
    SORVANE_FIND_CONTROL(UpDown1);
    SORVANE_FIND_CONTROL(EdtFontName);
    SORVANE_FIND_CONTROL(btnColorFontH);
    SORVANE_FIND_CONTROL(btnColorBackH);
    SORVANE_FIND_CONTROL(btnColorFontB);
    SORVANE_FIND_CONTROL(btnColorBackB);
    SORVANE_FIND_CONTROL(EdtNbrChars);
    SORVANE_FIND_CONTROL(UpDown2);
    SORVANE_FIND_CONTROL(btnGetCursor);
    SORVANE_FIND_CONTROL(btnInfo);
    SORVANE_FIND_CONTROL(BtnCopy);
    SORVANE_FIND_CONTROL(BtnMoteur);
    SORVANE_FIND_CONTROL(CheckBoxCapture);
    SORVANE_FIND_CONTROL(richEdBrut);
    SORVANE_FIND_CONTROL(lstBoxURL);
    SORVANE_FIND_CONTROL(StatusBarBrut);
    SORVANE_FIND_CONTROL(lblChoixMode);
    SORVANE_FIND_CONTROL(BtnPasteTrad);
    SORVANE_FIND_CONTROL(richEdTrad);
    SORVANE_FIND_CONTROL(btnEnregistrer);
    SORVANE_FIND_CONTROL(StatusBarTrad);
    SORVANE_FIND_CONTROL(Options1);
    SORVANE_FIND_CONTROL(Preferences);
    SORVANE_FIND_CONTROL(Compterlesmots1);
    SORVANE_FIND_CONTROL(N1);
    SORVANE_FIND_CONTROL(Apropos1);
    SORVANE_FIND_CONTROL(Licence1);
    SORVANE_FIND_CONTROL(Credits);
    SORVANE_FIND_CONTROL(itemRaccourcis);
    SORVANE_FIND_CONTROL(itemWebPage);
    SORVANE_FIND_CONTROL(ppMenuH);
    SORVANE_FIND_CONTROL(itemPaste);
    SORVANE_FIND_CONTROL(Supprimertoutletexte1);
    SORVANE_FIND_CONTROL(itemAnnulerCapture);
    SORVANE_FIND_CONTROL(itemTraduireTout);
    SORVANE_FIND_CONTROL(ppMenuB);
    SORVANE_FIND_CONTROL(Enregistrer1);
    SORVANE_FIND_CONTROL(Annuler1);
    SORVANE_FIND_CONTROL(Supprimertoutletexte2);
    SORVANE_FIND_CONTROL(saveShortcut);
    SORVANE_FIND_CONTROL(helpShortcut);
#undef SORVANE_FIND_CONTROL
    return c;
}

} // namespace detail

/// The controls of that window, looked up once per window (the benchmark asks in its loops).
inline const MainControls &ui(const TMain &main)
{
    // A map, so that the controls of one window stay where they are while another's are added.
    static std::map<const TMain *, MainControls> found;
    const auto known = found.find(&main);
    if (known != found.end())
        return known->second;
    // A later window may be made at the same address.
    QObject::connect(&main, &QObject::destroyed, [key = &main] { found.erase(key); });
    return found.emplace(&main, detail::findMainControls(main)).first->second;
}

} // namespace sorvane::testsupport
