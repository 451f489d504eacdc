#include "app/HeaderStrip.h"

#include "app/WrapButton.h"
#include "review/ScaledPicture.h"

#include <QHBoxLayout>
#include <QImageReader>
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

// The logo: at its drawn size where the header has room, smaller where it
// has not, so that a narrow screen keeps the buttons beside it in view.
class LogoPicture : public ScaledPicture
{
public:
    using ScaledPicture::ScaledPicture;
    QSize sizeHint() const override { return kLogoSize; }
    static constexpr QSize kLogoSize{228, 74};
};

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
    auto *logoRow = new QHBoxLayout(logoBox);
    logoRow->setContentsMargins(9, 0, 9, 0);
    auto *logo = new LogoPicture(logoBox);
    logo->setObjectName(QStringLiteral("CBlogo"));
    // Drawn from twice its size, so that it stays sharp at a scale of 2.
    QImageReader drawing(QStringLiteral(":/window/logo.svg"));
    drawing.setScaledSize(LogoPicture::kLogoSize * 2);
    logo->setPicture(QPixmap::fromImage(drawing.read()));
    logo->setMinimumSize(LogoPicture::kLogoSize / 2);
    logo->setMaximumSize(LogoPicture::kLogoSize);
    logo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    logoRow->addWidget(logo);
    row->addWidget(logoBox);
}

} // namespace tessary
