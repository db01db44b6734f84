#ifndef VELQTNETDISK_VELQTNETDISK_H
#define VELQTNETDISK_VELQTNETDISK_H

#include "window/velqwindow.h"

#include <QVariant>

class QCheckBox;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QStandardItemModel;
class QVariantAnimation;

namespace VelQtLib {
class VelQTableView;
}

// The net-disk client's main window. Its whole interface comes from five
// layout documents; the window finds the controls it works with by object
// name and wires them. A control that the documents lack leaves its feature
// unwired: the window still opens.
class VelQtNetDisk : public VelQtLib::VelQWindow
{
    Q_OBJECT
public:
    explicit VelQtNetDisk(QWidget *parent = nullptr);
    ~VelQtNetDisk() override;

    QStandardItemModel *myDiskModel() const { return m_myDiskModel; }
    QStandardItemModel *transferModel() const { return m_transferModel; }
    QVariantAnimation *hoverAnimation() const { return m_hoverAnimation; }

    // Puts the package's dark skin (style-dark.json) or its light one
    // (style.json) in force; the controls restyle themselves and keep their
    // state. "cbkTheme" follows. False, and nothing changes, when that
    // document is missing or does not load.
    bool setDarkMode(bool dark);
    bool isDarkMode() const { return m_darkMode; }

    // The saved choice of skin, or light when there is none.
    static bool savedDarkMode();

public slots:
    // Switches views and slides the indicator for the top buttons; minimises
    // and closes for the caption buttons.
    void BtnClicked();
    // One step of the indicator animation: the indicator's left edge.
    void valueChanged(const QVariant &value);
    // Maximises or restores the window as "cbkMax" says.
    void CbkToggled(bool checked);
    // Writes the header check box's state into every row of the My Disk list.
    void headerChecked(bool checked);
    // The operation buttons of a Transfer row: "opPause" pauses or resumes
    // it, "opOpen" shows My Disk, "opDelete" removes the row.
    void transferOperation(const QModelIndex &index, const QString &name);
    // "cbkTheme": switches the skin and saves the choice for the next run.
    void themeToggled(bool dark);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showMyDiskView(bool showPages);
    void showTransferView(bool showPages);
    void slideIndicatorTo(const QWidget *button);
    void connectSignals();

    bool m_darkMode = false;
    QVariantAnimation *m_hoverAnimation = nullptr;
    QStandardItemModel *m_myDiskModel = nullptr;
    QStandardItemModel *m_transferModel = nullptr;

    // Found by name; they belong to the widget tree.
    QWidget *m_leftMenu = nullptr;
    QWidget *m_mainContainer = nullptr;
    QWidget *m_hoverBtn = nullptr;
    QRadioButton *m_radRecent = nullptr;
    QRadioButton *m_radDownload = nullptr;
    QWidget *m_myDiskMenu = nullptr;
    QWidget *m_transferMenu = nullptr;
    QWidget *m_myDiskMain = nullptr;
    QWidget *m_transferMain = nullptr;
    VelQtLib::VelQTableView *m_myDiskData = nullptr;
    VelQtLib::VelQTableView *m_transferData = nullptr;
    QPushButton *m_btnMyDisk = nullptr;
    QPushButton *m_btnTransfer = nullptr;
    QPushButton *m_btnShare = nullptr;
    QPushButton *m_btnApp = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnMin = nullptr;
    QCheckBox *m_cbkMax = nullptr;
    QCheckBox *m_cbkTheme = nullptr;
    QWidget *m_colTemp = nullptr;
};

#endif
