#pragma once

#include "platform/ClipboardOffer.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace sorvane::platform {

enum class Icon
{
    None,
    Information,
    Warning,
    Question,
    Error
};

enum class Buttons
{
    Ok,
    YesNo,
    YesNoOrLater, // Oui, Non; Escape and the close box decide nothing and answer Cancel
    YesNoCancel,
    YesNoCancelAppend // the overwrite question: "Ajouter à la fin" after Annuler
};

enum class Button
{
    Ok,
    Yes,
    No,
    Cancel,
    Append
};

/// What an open or save dialog shows when it opens.
struct FileDialogRequest
{
    QString title;
    /// Filters as Qt writes them: "Description (*.ext)".
    QString filter;
    /// Extension added to a name typed without one, without its dot.
    QString defaultSuffix;
    QString folder;
    /// The name the dialog starts with: empty, a bare name or a full path.
    QString fileName;
};

// The operating-system services the windows call. Every message box, clipboard access,
// shell open and window-by-caption close of the program goes through here, so tests can
// answer the boxes that nobody is there to click.
class Services
{
public:
    Services() = default;
    Services(const Services &) = delete;
    Services &operator=(const Services &) = delete;
    virtual ~Services() = default;

    /// Shows a modal box and returns the button pressed. defaultButton is the index (0 = first)
    /// of the button that Enter presses. Line breaks in text may be CR LF.
    virtual Button messageBox(QWidget *owner, const QString &text, const QString &title, Icon icon,
                              Buttons buttons, int defaultButton = 0) = 0;

    /// Replaces the whole clipboard with the text, as plain text, marked as a block of ours
    /// (kBlockMark).
    virtual void setClipboardText(const QString &text) = 0;
    /// The clipboard's plain text (text/plain only), or an empty text when it holds none.
    virtual QString clipboardText() const = 0;
    /// Whether plain text is available on the clipboard.
    virtual bool clipboardHoldsText() const = 0;
    /// The clipboard's plain text with what the clipboard watch needs to know about it. An owner
    /// that does not list its formats within 100 ms gives an offer not answered.
    virtual ClipboardOffer clipboardOffer() const = 0;
    /// The same without waiting on the owner: done runs later (at once where reading costs
    /// nothing), unless context is gone. A later read replaces one still under way, whose done
    /// never runs. The text of a marked clipboard is left out.
    virtual void readClipboardOffer(QObject *context, std::function<void(const ClipboardOffer &)> done) = 0;

    /// Hands a web address, a mailto: address or a document to the user's default program.
    /// Returns at once; failures are not reported.
    virtual void shellOpen(QWidget *owner, const QString &verb, const QString &target) = 0;

    /// Sends a close request to the program's own shown top-level window whose caption is
    /// exactly the text. Its close handlers have run when this returns. False when none.
    virtual bool closeWindowByCaption(const QString &caption) = 0;

    /// Asks for an existing file to open; none when the user cancels. Never asks about overwriting.
    virtual std::optional<QString> openFileDialog(QWidget *owner, const FileDialogRequest &request) = 0;
    /// Asks for a file name to save to; none when the user cancels. Never asks about overwriting.
    /// A name typed without an extension gets the chosen filter's (filterSuffix), the first
    /// filter's being the default suffix; chosenFilter, when given, receives that filter.
    virtual std::optional<QString> saveFileDialog(QWidget *owner, const FileDialogRequest &request,
                                                  QString *chosenFilter = nullptr) = 0;

    /// Waits passes x ms while handling pending events, so the interface stays responsive. The
    /// wait ends early when the application quits.
    virtual void responsiveWait(int passes, int ms) = 0;
};

/// The services in force (the Qt implementation unless a test installed another).
Services &services();
/// Installs other services; nullptr goes back to the Qt implementation. Not owned.
void setServices(Services *replacement);

/// The extension of a filter's first pattern, without its dot: "odt" for "Document ODF (*.odt)";
/// empty when it has none.
QString filterSuffix(const QString &filter);

/// Asks whether the file at path may be replaced, in the one box every save shows ("ATTENTION :
/// le fichier "x" existe déjà !"), with the buttons given and the index of the default one.
/// Yes without a box when there is no file to replace: none, or a folder (the write then
/// refuses it with its own reason).
Button askToReplace(QWidget *owner, const QString &path, Buttons buttons, int defaultButton);

/// A whole number typed in a field: its value, or, when the text is not one, the toolkit's own
/// conversion error box ("'x' n'est pas une valeur entière correcte.") and nullopt.
std::optional<int> integerOrError(QWidget *owner, const QString &text);

} // namespace sorvane::platform
