#pragma once

#include "review/PairChecks.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace sorvane::widgets {
class StatusPanels;
}
namespace sorvane::workspace {
class Workspace;
}
namespace sorvane::translation {
class Engine;
}

namespace sorvane::review {

class ReviewModel;

// "Relecture": each block beside its translation, and what the checks find suspect. A
// translation edited here changes in the result editor, as one undo step there; "Retraduire"
// hands the block to the engine again; "Aller au bloc" puts the result editor's caret on the
// translation. Opened modally, on the row of the last block taken.
class TReview : public QDialog
{
    Q_OBJECT
public:
    explicit TReview(workspace::Workspace &ws, QWidget *parent = nullptr);
    ~TReview() override;

    ReviewModel &model() const { return *m_model; }
    /// The pair of the row under the cursor; -1 for none.
    qsizetype currentPair() const;
    /// Makes the row of a pair current, in view.
    void showPair(qsizetype pair);
    /// Puts `translation` in place of the pair's in the result editor (one undo step), or where
    /// the pair's translation belongs when it has none there. False, saying why in the status
    /// bar, when the result no longer holds the pair's place.
    bool replaceTranslation(qsizetype pair, const QString &translation);

    QTableView *tvPaires = nullptr;
    QCheckBox *cbSignales = nullptr;
    QPlainTextEdit *mmBloc = nullptr;
    QPlainTextEdit *mmTraduction = nullptr;
    QPushButton *btnRetraduire = nullptr;
    QPushButton *btnAllerAuBloc = nullptr;
    QPushButton *btnFermer = nullptr;
    widgets::StatusPanels *StatusBarRelecture = nullptr;

public Q_SLOTS:
    void btnRetraduireClick();
    void btnAllerAuBlocClick();
    void cbSignalesClick();

private:
    void build();
    void showCurrent();
    void showCounts();
    void engineFinished(bool ok, const QString &output, const QString &error);
    /// Why the row's block cannot go to the engine now; empty when it can.
    QString retranslateRefusal(qsizetype pair) const;

    workspace::Workspace &m_ws;
    ReviewModel *m_model = nullptr;
    translation::Engine *m_engine = nullptr;
    qsizetype m_retranslated = -1;
};

/// The checks' limits as the settings give them.
CheckLimits checkLimits(const workspace::Workspace &ws);

} // namespace sorvane::review
