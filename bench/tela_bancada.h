#pragma once

// The screen bench_telas and its children measure on: 1366 x 768, the one the screens are made for. The
// offscreen platform's own screen is 800 x 800, and a top-level window keeps within its screen, so a main
// window asked for 1366 x 768 would be measured at 796 x 796.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

constexpr int LarguraTelaBancada = 1366;
constexpr int AlturaTelaBancada = 768;

// Before the application object: the offscreen platform (unless another one was asked for) with a screen of
// 1366 x 768 described in a file written to APasta. The children a process starts inherit the variable.
// False when the file could not be written.
inline bool DefinirTelaBancada(const QString &APasta)
{
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && plataforma != "offscreen")
        return true;
    QFile tela(APasta + QStringLiteral("/tela.json"));
    const QByteArray descricao = QByteArray(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": )") +
                                 QByteArray::number(LarguraTelaBancada) + R"(, "height": )" +
                                 QByteArray::number(AlturaTelaBancada) +
                                 R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    if (!tela.open(QIODevice::WriteOnly) || tela.write(descricao) != descricao.size())
        return false;
    tela.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(tela.fileName()));
    return true;
}

// After the application object: whether the primary screen is the bench's, so no figure is taken on another.
inline bool TelaDaBancada()
{
    const QScreen *tela = QGuiApplication::primaryScreen();
    return tela && tela->geometry().width() >= LarguraTelaBancada &&
           tela->geometry().height() >= AlturaTelaBancada;
}
