#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

namespace sorvane::text {

// The source editor: plain text, one format for the whole text. Every paragraph is kept laid
// out, so the wrapped line total is exact after any edit without laying out the whole document
// again at every keystroke.
class SourceEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit SourceEditor(QWidget *parent = nullptr);

    /// Lines as shown (wrapped), an empty last line not counted.
    int lineCount();
    /// Characters, a line break counting two.
    qsizetype textLength() const;
    QString wholeText() const;
    /// Replaces the whole text; raises textChanged only when it differs.
    void setWholeText(const QString &text);

Q_SIGNALS:
    void mouseReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void layOutAll();
    void layOutPending();

    int m_pendingFrom = -1;
    int m_pendingTo = -1;
    bool m_afterPaste = false;
};

// A rich-text editor whose paste takes the clipboard's plain text and whose copy keeps
// no-break spaces and gives CR LF breaks.
class RichEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichEditor(QWidget *parent = nullptr);

    int lineCount() const;
    qsizetype textLength() const;
    QString wholeText() const;
    void setWholeText(const QString &text);

Q_SIGNALS:
    void mouseReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Each paragraph's wrapped line count is kept in the document, so the total costs only the
    // paragraphs changed since the last count; a new width or font counts them all again.
    mutable bool m_countAll = true;
    mutable int m_changedFrom = -1;
    mutable int m_changedTo = -1;
    bool m_afterPaste = false;
};

} // namespace sorvane::text
