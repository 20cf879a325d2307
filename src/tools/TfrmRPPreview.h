#pragma once
// The reading-plan wizard's two drop-downs: the preview of the sessions the current
// choices make (one row per session, its date or number first, then its passages), and
// the amounts asked per passage line when a plan of several lines reads a fixed amount
// each time. Neither stores anything: the wizard fills them and reads them back.
#include <QAbstractTableModel>
#include <QDate>
#include <functional>
#include <vector>
#include "TPopupForm.h"
#include "zvReadingPlanSchedule.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QTableView;
class TLinkLabel;

// Sessions as table rows. Texts are made when a row is painted, so a plan of every verse
// of the Bible lists at once.
class TRPPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetSchedule(std::vector<QDate> dates, TBCVRsArray sessions);
    void Clear();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool Dated() const { return m_dated; }
    int PassageColumns() const { return m_passageColumns; }

private:
    std::vector<QDate> m_dates;
    TBCVRsArray m_sessions;
    int m_passageColumns = 0;
    bool m_dated = false;
};

class TfrmRPPreview : public TPopupForm {
    Q_OBJECT
public:
    explicit TfrmRPPreview(QWidget* parent = nullptr);
    void LoadSchedule(const std::vector<QDate>& dates, const TBCVRsArray& sessions);
    // The "Close" link asks the owner to close the drop-down.
    std::function<void()> OnCloseClicked;

    QTableView* lst = nullptr;
    TLinkLabel* lblClose = nullptr;
    TRPPreviewModel* Model() const { return m_model; }

protected:
    void DoPopupClosed() override;

private:
    TRPPreviewModel* m_model = nullptr;
};

class TfrmMultiPassages : public TPopupForm {
    Q_OBJECT
public:
    explicit TfrmMultiPassages(QWidget* parent = nullptr);
    // One row per line; the amounts are taken only when there is one per line.
    void LoadLines(const TBCVRsArray& lines, const TPassageReadParams& amounts);
    TPassageReadParams GetParams() const;
    int LineCount() const { return m_lineCount; }
    std::function<void()> OnCloseClicked;

    QLabel* lblTop = nullptr;
    QLabel* lbl0 = nullptr;
    QSpinBox* spin0 = nullptr;
    QComboBox* cmb0 = nullptr;
    QCheckBox* chk0 = nullptr;
    TLinkLabel* lblClose = nullptr;

private:
    struct TRow {
        QLabel* label;
        QSpinBox* spin;
        QComboBox* combo;
        QCheckBox* cycle;
    };
    void ClearCreatedRows();
    static void ApplyParam(const TRow& row, const TPassageReadParam& p);

    QGridLayout* m_grid = nullptr;
    std::vector<TRow> m_rows;  // the designed row first
    int m_lineCount = 0;
};
