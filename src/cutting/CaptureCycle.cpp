#include "cutting/CaptureCycle.h"

#include "app/MainForm.h"
#include "app/StatusPanels.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"

namespace sorvane::cutting {

namespace {

// What one cut reads of the main window. Only the search span of the text is copied: a capture
// costs the same whatever the document's size.
struct SearchSpan
{
    CutSettings settings;
    qsizetype total = 0;
    QString head;
};

SearchSpan readSearchSpan(const TMain &main)
{
    SearchSpan span;
    span.settings = main.cutSettings();
    const QTextDocument *doc = main.richEdBrut->document();
    span.total = text::length(doc);
    span.head = text::head(doc, qMax<qsizetype>(span.settings.blockSize, 0));
    return span;
}

void inform(QWidget *owner, const QString &text, const QString &title)
{
    platform::services().messageBox(owner, text, title, platform::Icon::Information, platform::Buttons::Ok);
}

} // namespace

CutOutcome cutSourceText(TMain &main, Caller caller, QWidget *owner, const QString &title)
{
    const SearchSpan span = readSearchSpan(main);
    const CutResult result = cut(span.head, span.total, span.settings);
    switch (result.kind) {
    case CutKind::NoText:
        inform(owner, noTextMessage(), title);
        break;
    case CutKind::Refused:
        inform(owner, refusalMessage(span.total, span.settings, caller), title);
        break;
    case CutKind::Cut:
        return {CutKind::Cut, span.head.left(result.length)};
    case CutKind::Nothing:
        break;
    }
    return {result.kind, {}};
}

bool separatorInSpan(TMain &main, QWidget *owner, const QString &title)
{
    const SearchSpan span = readSearchSpan(main);
    if (span.settings.blockSize < 1 || separatorPresent(span.head, span.total, span.settings))
        return true;
    inform(owner, refusalMessage(span.total, span.settings, Caller::PreCheck), title);
    return false;
}

void removeBlock(TMain &main, qsizetype n, const std::function<void()> &callerStep)
{
    main.StatusBarBrut->setPanelText(2, capturedText(n));
    callerStep();
    main.richEdBrut->setFocus();
    text::removeHead(main.richEdBrut->document(), n);
}

} // namespace sorvane::cutting
