#include "cutting/CaptureCycle.h"

#include "app/MainForm.h"
#include "app/StatusPanels.h"
#include "platform/Services.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"

namespace sorvane::cutting {

CutOutcome cutSourceText(TMain &main, Caller caller, QWidget *owner, const QString &title)
{
    const CutSettings settings = main.cutSettings();
    const QTextDocument *doc = main.richEdBrut->document();
    const qsizetype total = text::length(doc);
    // Only the search span is read: a capture costs the same whatever the document's size.
    const QString head = text::head(doc, qMax<qsizetype>(settings.blockSize, 0));
    const CutResult result = cut(head, total, settings);
    switch (result.kind) {
    case CutKind::NoText:
        platform::services().messageBox(owner, noTextMessage(), title, platform::Icon::Information,
                                        platform::Buttons::Ok);
        break;
    case CutKind::Refused:
        platform::services().messageBox(owner, refusalMessage(total, settings, caller), title,
                                        platform::Icon::Information, platform::Buttons::Ok);
        break;
    case CutKind::Cut:
        return {CutKind::Cut, head.left(result.length)};
    case CutKind::Nothing:
        break;
    }
    return {result.kind, {}};
}

void removeBlock(TMain &main, qsizetype n, const std::function<void()> &callerStep)
{
    main.StatusBarBrut->setPanelText(2, capturedText(n));
    callerStep();
    main.richEdBrut->setFocus();
    text::removeHead(main.richEdBrut->document(), n);
}

} // namespace sorvane::cutting
