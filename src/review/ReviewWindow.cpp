/*
 * Runs a modal dialog that lists the blocks with their translations and writes corrected
 * translations into the result editor. A translation typed in the table goes from the delegate to
 * the model, then through its editTranslation callback to replaceTranslation; one fetched again
 * goes from the engine to engineFinished and ends in the same method. That method changes the
 * result's text first and then tells the workspace's pairs where the translation lies. The details
 * and buttons are redrawn by showCurrent and the status bar by showCounts, both driven by the
 * model's signals. The dialog addresses blocks by pair index rather than by row, because the
 * filter changes which row shows which pair.
 */
#include "review/ReviewWindow.h"

#include "cutting/BlockSpacing.h"
#include "platform/Services.h"
#include "review/ReviewModel.h"
#include "settings/ExchangeLanguages.h"
#include "text/EditorText.h"
#include "text/TextEditors.h"
#include "translation/Engine.h"
#include "widgets/FramedPlacement.h"
#include "widgets/ScreenReaderNames.h"
#include "widgets/StatusPanels.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextCursor>

#include <algorithm>
#include <QVBoxLayout>

namespace sorvane::review {

namespace {

const QString kTitle = QStringLiteral("Relecture");

// A translation is edited in a box of several lines over its row; Ctrl+Entrée or leaving the box
// puts it in place, Échap gives it up.
class TranslationDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QPlainTextEdit(parent);
        editor->setObjectName(QStringLiteral("edtTraduction"));
        editor->setAccessibleName(QStringLiteral("Traduction du bloc"));
        // Tab moves the focus on instead of writing a tab character into the translation.
        editor->setTabChangesFocus(true);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QPlainTextEdit *>(editor);
        box->setPlainText(text::toEditorText(index.data(Qt::EditRole).toString()));
        // setPlainText leaves the caret at the start; it is moved so that typing continues after
        // the existing text.
        box->moveCursor(QTextCursor::End);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The box's own text: toPlainText() would turn no-break spaces into spaces.
        model->setData(index, text::wholeText(static_cast<QPlainTextEdit *>(editor)->document()));
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        QRect place = option.rect;
        // Five rows high, but at least 110 pixels: rows of 24 give 120, while rows of 20 would
        // give 100 and get 110.
        place.setHeight(qMax(place.height() * 5, 110));
        // Kept within the view: a row near the bottom opens its box upwards.
        const QRect view = editor->parentWidget()->rect();
        // In a view 300 pixels high, whose bottom is 299, a box of 120 opened at 280 would end at
        // 399; it is moved to span 180 to 299.
        if (place.bottom() > view.bottom())
            place.moveBottom(view.bottom());
        // When the view is lower than the box itself, the intersection cuts off what sticks out at
        // the top.
        editor->setGeometry(place.intersected(view));
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Return and the keypad's Enter are two different keys, so both are tested. Without
            // Ctrl they fall through to the base class, which leaves them to a multi-line box as
            // line breaks.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                auto *editor = static_cast<QWidget *>(object);
                // The data is committed before the box is closed, since closing lets the view
                // dispose of the editor that setModelData reads.
                Q_EMIT const_cast<TranslationDelegate *>(this)->commitData(editor);
                Q_EMIT const_cast<TranslationDelegate *>(this)->closeEditor(editor, NoHint);
                // The key stops here; passed on, it would also reach the text box.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

QPlainTextEdit *readOnlyText(const char *name, const QString &accessible, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    return box;
}

QPushButton *button(const QString &caption, const char *name, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed elsewhere
    // in the window could then click one of them.
    b->setAutoDefault(false);
    return b;
}

// The ends of a translation are the spacing between blocks: an edit changes what lies between.
QString withEndsOf(const QString &old, const QString &edited)
{
    // Counts the blanks at the start of the old translation, line breaks included, as isSpace()
    // covers them.
    qsizetype lead = 0;
    while (lead < old.size() && old[lead].isSpace())
        ++lead;
    // An old translation that is empty or all blanks has no text to tell its start from its end,
    // so the edit is taken as typed. This return also guarantees that the loop below meets a
    // character that is not a blank.
    if (lead == old.size())
        return edited;
    qsizetype trail = 0;
    while (trail < old.size() && old[old.size() - 1 - trail].isSpace())
        ++trail;
    // The old ends are kept to the character and those of the edit are dropped: an old text of two
    // spaces, "Bonjour" and a line break, edited to "Salut" with a space after it, becomes two
    // spaces, "Salut" and the same line break.
    return old.left(lead) + text::withCrLf(edited.trimmed()) + old.right(trail);
}

} // namespace

CheckLimits checkLimits(const workspace::Workspace &ws)
{
    // The model keeps a copy of these limits from its construction, so settings changed later
    // count for the next window, not for one already open.
    CheckLimits limits;
    limits.ratioMin = ws.mirror.review.ratioMin;
    limits.ratioMax = ws.mirror.review.ratioMax;
    // The target language depends on the review options and on the chosen engine together, hence
    // both are handed over.
    limits.frenchTarget = settings::isFrench(
        settings::exchangeLanguages(ws.mirror.review, ws.mirror.translation.engine).target);
    return limits;
}

TReview::TReview(workspace::Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Relecture"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(980, 620);
    sorvane::widgets::placeWhenFramed(this);

    // The order matters: build() gives the model to the table, and showCurrent(), which runs as
    // soon as a row becomes current, asks the engine whether it is busy. Both objects must exist
    // before then.
    m_model = new ReviewModel(ws, checkLimits(ws), this);
    // The table shows and edits the text of the translation, while its outer blanks come from the
    // translation the model holds. They are put back here, so an edit in the table cannot shift
    // the spacing between blocks.
    m_model->editTranslation = [this](qsizetype pair, const QString &edited) {
        return replaceTranslation(pair, withEndsOf(m_model->translationOf(pair), edited));
    };
    m_engine = new translation::Engine(this);
    connect(m_engine, &translation::Engine::finished, this, &TReview::engineFinished);
    build();

    // Opens on the last block taken.
    if (m_ws.pairs.size() > 0)
        showPair(m_ws.pairs.size() - 1);
    // Called outright because an empty list makes no row current, and then no signal would clear
    // the details and disable the buttons.
    showCurrent();
    showCounts();
}

TReview::~TReview() = default;

void TReview::build()
{
    tvPaires = new QTableView(this);
    tvPaires->setObjectName(QStringLiteral("tvPaires"));
    tvPaires->setAccessibleName(QStringLiteral("Blocs et traductions"));
    tvPaires->setModel(m_model);
    // The view does not take ownership of a delegate, so the table is also made its parent and
    // deletes it.
    tvPaires->setItemDelegateForColumn(ReviewModel::Translation, new TranslationDelegate(tvPaires));
    tvPaires->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvPaires->setSelectionMode(QAbstractItemView::SingleSelection);
    tvPaires->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tvPaires->setWordWrap(false);
    tvPaires->setTextElideMode(Qt::ElideRight);
    tvPaires->setAlternatingRowColors(true);
    // Tab leaves the table for the next control instead of walking through its cells.
    tvPaires->setTabKeyNavigation(false);
    // Rows of one height, columns of set widths: the view never measures its thousands of rows.
    QHeaderView *rows = tvPaires->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(tvPaires->fontMetrics().height() + 8);
    QHeaderView *columns = tvPaires->horizontalHeader();
    columns->setAccessibleName(QStringLiteral("Colonnes des blocs et traductions"));
    columns->setSectionResizeMode(ReviewModel::Number, QHeaderView::Fixed);
    // Wide enough for a number of six digits in the table's font, with 12 pixels to spare.
    columns->resizeSection(ReviewModel::Number,
                           tvPaires->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    columns->setSectionResizeMode(ReviewModel::Block, QHeaderView::Stretch);
    columns->setSectionResizeMode(ReviewModel::Translation, QHeaderView::Stretch);
    columns->setSectionResizeMode(ReviewModel::Remarks, QHeaderView::Interactive);
    columns->resizeSection(
        ReviewModel::Remarks,
        tvPaires->fontMetrics().horizontalAdvance(QStringLiteral("Paragraphes différents, Espaces")) + 16);

    mmBloc = readOnlyText("mmBloc", QStringLiteral("Bloc source entier"), this);
    mmTraduction = readOnlyText("mmTraduction", QStringLiteral("Traduction entière"), this);
    auto *details = new QSplitter(Qt::Horizontal, this);
    details->setObjectName(QStringLiteral("splDetails"));
    details->addWidget(mmBloc);
    details->addWidget(mmTraduction);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splRelecture"));
    split->addWidget(tvPaires);
    split->addWidget(details);
    // Extra height is shared three parts to the table and one to the details below it.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    cbSignales = new QCheckBox(QStringLiteral("&Seulement les blocs signalés"), this);
    cbSignales->setObjectName(QStringLiteral("cbSignales"));
    cbSignales->setToolTip(QStringLiteral(" Ne montrer que les blocs dont la traduction est suspecte "));
    btnRetraduire = button(QStringLiteral("&Retraduire"), "btnRetraduire",
                           QStringLiteral(" Traduire ce bloc à nouveau avec le moteur "), this);
    btnAllerAuBloc = button(QStringLiteral("&Aller au bloc"), "btnAllerAuBloc",
                            QStringLiteral(" Placer le curseur du texte traité sur cette traduction "), this);
    btnFermer = button(QStringLiteral("Fermer"), "btnFermer", QStringLiteral(" Fermer la relecture "), this);
    StatusBarRelecture = new widgets::StatusPanels({220}, this);
    StatusBarRelecture->setObjectName(QStringLiteral("StatusBarRelecture"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbSignales);
    buttons->addStretch(1);
    buttons->addWidget(btnRetraduire);
    buttons->addWidget(btnAllerAuBloc);
    buttons->addWidget(btnFermer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBarRelecture);

    // setModel() gives the table a new selection model, so this connection has to come after it.
    // Setting another model later would leave this connection on the old one.
    connect(tvPaires->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TReview::showCurrent);
    connect(m_model, &ReviewModel::countsChanged, this, &TReview::showCounts);
    connect(m_model, &ReviewModel::dataChanged, this, &TReview::showCurrent);
    // The view was connected to the model's reset in setModel(), before this line, so its current
    // row is already cleared when showCurrent() reads it.
    connect(m_model, &ReviewModel::modelReset, this, &TReview::showCurrent);
    // clicked comes from the user alone; a setChecked() in code changes the box without applying
    // the filter.
    connect(cbSignales, &QCheckBox::clicked, this, &TReview::cbSignalesClick);
    connect(btnRetraduire, &QPushButton::clicked, this, &TReview::btnRetraduireClick);
    connect(btnAllerAuBloc, &QPushButton::clicked, this, &TReview::btnAllerAuBlocClick);
    connect(btnFermer, &QPushButton::clicked, this, &QDialog::accept);
    sorvane::widgets::nameControls(this);
}

qsizetype TReview::currentPair() const
{
    // Without a current row the index is invalid and its row is -1; callers test the result for a
    // negative value before using it as an index.
    return m_model->pairAt(tvPaires->currentIndex().row());
}

void TReview::showPair(qsizetype pair)
{
    const int row = m_model->rowOf(pair);
    // A pair the filter leaves out has no row; the current row then stays as it was.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, ReviewModel::Translation);
    // Moving to another row fires currentRowChanged, so the details and buttons follow without a
    // call from here.
    tvPaires->setCurrentIndex(index);
    tvPaires->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TReview::showCurrent()
{
    // Derives the whole state of the details and buttons from the current pair, so it can be
    // called after any change and as often as needed.
    const qsizetype pair = currentPair();
    const bool any = pair >= 0;
    if (!any) {
        mmBloc->clear();
        mmTraduction->clear();
    } else {
        // The outer blanks are left out for reading only; the pair and the model keep theirs.
        mmBloc->setPlainText(text::toEditorText(m_ws.pairs.list().at(pair).block.trimmed()));
        mmTraduction->setPlainText(text::toEditorText(m_model->translationOf(pair).trimmed()));
    }
    // The refusal looks the pair up in the list, so it is asked for valid pairs only.
    const QString refusal = any ? retranslateRefusal(pair) : QString();
    // While the engine works the button stays disabled on whichever row is current, as one
    // translation runs at a time.
    btnRetraduire->setEnabled(any && refusal.isEmpty() && !m_engine->busy());
    btnRetraduire->setToolTip(refusal.isEmpty()
                                  ? QStringLiteral(" Traduire ce bloc à nouveau avec le moteur ")
                                  : QLatin1Char(' ') + refusal + QLatin1Char(' '));
    // A start of -1 means the result holds no place for this translation; 0 is a real place, the
    // very start of the document.
    const bool placed = any && m_ws.pairs.list().at(pair).placeStart >= 0;
    btnAllerAuBloc->setEnabled(placed);
}

void TReview::showCounts()
{
    const qsizetype total = m_ws.pairs.size();
    const qsizetype flagged = m_model->flaggedCount();
    // Each arg() fills the lowest numbered mark left, so the order of the calls is the order of
    // the marks. With 12 blocks and 1 flagged it reads "12 blocs, 1 signalé".
    StatusBarRelecture->setPanelText(0, QStringLiteral("%1 bloc%2, %3 signalé%4")
                                            .arg(total)
                                            .arg(total > 1 ? QStringLiteral("s") : QString())
                                            .arg(flagged)
                                            .arg(flagged > 1 ? QStringLiteral("s") : QString()));
    QStringList each;
    QStringList all;
    // The counts are indexed by the value of Check, so the loop number serves both as the check
    // and as its place in the array.
    for (int c = 0; c < kCheckCount; ++c) {
        const QString count =
            reasonOf(Check(c)) + QStringLiteral(" : ") + QString::number(m_model->counts()[size_t(c)]);
        all << count;
        if (m_model->counts()[size_t(c)] > 0)
            each << count;
    }
    const QString memory = QStringLiteral("Mémoire : ") + QString::number(m_model->memoryCount());
    all << memory;
    if (m_model->memoryCount() > 0)
        each << memory;
    // The panel shows the counts above zero and the tooltip below shows them all. Translations
    // from the memory count here too: with no flagged block and 5 from the memory, the panel reads
    // "Mémoire : 5".
    StatusBarRelecture->setPanelText(1, each.isEmpty() ? QStringLiteral("Aucun bloc suspect")
                                                       : each.join(QStringLiteral("  ·  ")));
    StatusBarRelecture->setToolTip(all.join(QLatin1Char('\n')));
}

void TReview::cbSignalesClick()
{
    // Read before the filter changes, because the same row may show another pair afterwards.
    const qsizetype pair = currentPair();
    m_model->setFlaggedOnly(cbSignales->isChecked());
    // The user stays on the same block when the new filter still shows it; otherwise the first row
    // is taken, if there is one.
    if (pair >= 0 && m_model->rowOf(pair) >= 0)
        showPair(pair);
    else if (m_model->rowCount() > 0)
        tvPaires->setCurrentIndex(m_model->index(0, ReviewModel::Translation));
    showCurrent();
}

QString TReview::retranslateRefusal(qsizetype pair) const
{
    // The first reason that applies is the one shown, and a missing engine comes first because it
    // holds for every block. The pair must be a valid index, as the lines below look it up
    // unchecked.
    if (m_ws.mirror.translation.engine.trimmed().isEmpty())
        return QStringLiteral("Aucun moteur de traduction n'est choisi (Options > Préférences)");
    if (m_ws.pairs.list().at(pair).block.trimmed().isEmpty())
        return QStringLiteral("Ce bloc n'a rien à traduire");
    // Its answer would come twice: from the engine, and from the paste it waits for.
    for (const workspace::CaptureWalk::Step &step : m_ws.walk.steps()) {
        if (step.kind == workspace::CaptureWalk::Kind::TradCapture && !step.answered && step.pair == pair)
            return QStringLiteral("Ce bloc attend encore la traduction que vous collerez");
    }
    return {};
}

void TReview::btnRetraduireClick()
{
    const qsizetype pair = currentPair();
    // The conditions of showCurrent() are tested again: this is a public slot that can be called
    // without the button, and the workspace may have changed since the button was last updated.
    if (pair < 0 || m_engine->busy() || !retranslateRefusal(pair).isEmpty())
        return;
    // Noted before the engine starts, since engineFinished() gets no pair and the user may move to
    // another row while waiting.
    m_retranslated = pair;
    btnRetraduire->setEnabled(false);
    // Pairs count from 0 and the message from 1.
    StatusBarRelecture->setPanelText(1, QStringLiteral("Bloc %1 : traduction en cours…").arg(pair + 1));
    const settings::TranslationOptions &options = m_ws.mirror.translation;
    m_engine->translate(options.engine, options.engineDelay, m_ws.pairs.list().at(pair).block);
}

void TReview::engineFinished(bool ok, const QString &output, const QString &error)
{
    const qsizetype pair = m_retranslated;
    // Forgotten before anything else happens, so an answer is used for one pair, once.
    m_retranslated = -1;
    // Takes the "en cours" message off the status bar. It comes before replaceTranslation(), whose
    // own message in the same panel would otherwise be wiped out.
    showCounts();
    if (!ok) {
        platform::services().messageBox(this, error, QStringLiteral("Traduction"), platform::Icon::Warning,
                                        platform::Buttons::Ok);
        showCurrent();
        return;
    }
    // The number of pairs is checked again because time has passed since the block was sent.
    if (pair >= 0 && pair < m_ws.pairs.size())
        replaceTranslation(pair, cutting::restoreBlockSpacing(m_ws.pairs.list().at(pair).block, output));
    showCurrent();
}

bool TReview::replaceTranslation(qsizetype pair, const QString &translation)
{
    const QList<workspace::BlockPair> &pairs = m_ws.pairs.list();
    if (pair < 0 || pair >= pairs.size())
        return false;
    QTextDocument *doc = m_ws.result->document();
    int from = -1;
    int to = -1;
    // The places are positions in the result's document.
    const workspace::BlockPair &own = pairs.at(pair);
    if (own.placeStart >= 0) {
        // The two ends may come in either order, so the lower one is taken as the start.
        from = std::min(own.placeStart, own.placeEnd);
        to = std::max(own.placeStart, own.placeEnd);
    } else {
        // No translation of its own in the result: it goes after the one before it, or before
        // the one after it.
        for (qsizetype i = pair - 1; i >= 0 && from < 0; --i) {
            if (pairs.at(i).placeStart >= 0)
                from = to = std::max(pairs.at(i).placeStart, pairs.at(i).placeEnd);
        }
        for (qsizetype i = pair + 1; i < pairs.size() && from < 0; ++i) {
            if (pairs.at(i).placeStart >= 0)
                from = to = std::min(pairs.at(i).placeStart, pairs.at(i).placeEnd);
        }
    }
    if (from < 0) {
        // The result was saved and emptied since: the pair alone takes it.
        m_ws.pairs.answer(pair, translation, QTextCursor());
        StatusBarRelecture->setPanelText(
            1, QStringLiteral(
                   "Bloc %1 : le texte traité ne contient plus sa traduction, seule la relecture la garde")
                   .arg(pair + 1));
        return true;
    }
    QTextCursor cursor(doc);
    cursor.setPosition(from);
    // Keeping the anchor selects from start to end, so the insertion replaces the old translation;
    // with equal ends it only inserts.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QTextCursor after = m_ws.result->insertAsOneUndoStep(cursor, translation);
    // The new place is measured after the insertion, since the lengths differ: 20 characters at
    // 100 replaced by 35 give a place of 100 to 135, not 100 to 120.
    QTextCursor placed(doc);
    placed.setPosition(from);
    placed.setPosition(after.position(), QTextCursor::KeepAnchor);
    m_ws.pairs.answer(pair, translation, placed);
    return true;
}

void TReview::btnAllerAuBlocClick()
{
    const qsizetype pair = currentPair();
    if (pair < 0)
        return;
    const workspace::BlockPair &place = m_ws.pairs.list().at(pair);
    // The button is disabled in this case, but the slot is public and can be called directly.
    if (place.placeStart < 0)
        return;
    QTextCursor caret(m_ws.result->document());
    // The caret goes to the start of the translation, whichever end was stored first, and selects
    // nothing.
    caret.setPosition(std::min(place.placeStart, place.placeEnd));
    m_ws.result->setTextCursor(caret);
    m_ws.result->ensureCursorVisible();
    m_ws.result->setFocus();
    accept();
}

} // namespace sorvane::review
