/*
 * Builds one 48-pixel-high row of the stored-file list, with the preview scaled into a 40 by 40
 * label and the name beside it.
 */
#include "printer/FileListWidget.h"

#include <QHBoxLayout>
#include <QLabel>

FileListWidget::FileListWidget(const QPixmap& picture, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
    , m_name(name)
    , m_pictureLabel(new QLabel(this))
    , m_nameLabel(new QLabel(this))
{
    setFixedHeight(48);
    // A 25-character name shows its first 20 characters plus "..." and keeps the whole name as its
    // tooltip.
    if (m_name.size() > maxShownChars) {
        m_nameLabel->setText(m_name.left(maxShownChars) + QStringLiteral("..."));
        m_nameLabel->setToolTip(m_name);
    } else {
        m_nameLabel->setText(m_name);
    }
    m_pictureLabel->setFixedSize(40, 40);
    m_pictureLabel->setScaledContents(true);
    m_pictureLabel->setPixmap(m_picture);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 8, 4);
    layout->addWidget(m_pictureLabel);
    layout->addWidget(m_nameLabel);
}

void FileListWidget::setPixmap(const QPixmap& picture)
{
    m_pictureLabel->setPixmap(picture);
}
