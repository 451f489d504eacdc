#include "app/HeaderStrip.h"

#include "app/WrapButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace tessary {

namespace {

QLabel *picture(const QString &name, const QString &resource, QSize size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setPixmap(QPixmap(resource).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

HeaderStrip::HeaderStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopLayout"));
    setFixedHeight(74);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The open button's column takes whatever the donation button and the
    // logo leave free.
    m_controlLayout = new QWidget(this);
    m_controlLayout->setObjectName(QStringLiteral("Control_Layout"));
    auto *controls = new QHBoxLayout(m_controlLayout);
    controls->setContentsMargins(5, 12, 0, 12);
    m_button1 = new WrapButton(QStringLiteral("&Open && analyze OBS JSON file"), m_controlLayout);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setFixedSize(143, 50);
    controls->addWidget(m_button1);
    controls->addStretch(1);
    row->addWidget(m_controlLayout, 1);

    auto *donate = new WrapButton(QStringLiteral("  &Buy me a coffee"), this);
    donate->setTextAlignment(Qt::AlignLeft);
    donate->setRightReserve(60);
    m_button2 = donate;
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setFixedSize(166, 50);
    m_button2->setCursor(Qt::PointingHandCursor);
    // A click leaves the focus where it was; the keyboard still reaches it.
    m_button2->setFocusPolicy(Qt::TabFocus);
    QLabel *coffee = picture(QStringLiteral("Image2"), QStringLiteral(":/window/coffee.svg"),
                             {60, 42}, m_button2);
    coffee->move(m_button2->width() - coffee->width() - 2, (m_button2->height() - 42) / 2);
    row->addSpacing(2);
    row->addWidget(m_button2);
    row->addSpacing(2);

    auto *logoBox = new QWidget(this);
    logoBox->setFixedWidth(246);
    auto *logoRow = new QHBoxLayout(logoBox);
    logoRow->setContentsMargins(9, 0, 9, 0);
    logoRow->addWidget(
        picture(QStringLiteral("CBlogo"), QStringLiteral(":/window/logo.svg"), {228, 74}, logoBox));
    row->addWidget(logoBox);
}

} // namespace tessary
