// Quelvora.ERP.Atualizador: carries out one update operation prepared by the client, in the mode its single
// argument names. Exit code 0 after a completed mode, 1 after an error, which is shown in a box when there is
// a display and written to the standard error otherwise.

#include "updater/coordenacao.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

bool TemTela()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    const bool tela = TemTela();
    std::unique_ptr<QCoreApplication> aplicacao =
        tela ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    return ExecutarProgramaAtualizador(
        [] {
            TModoAtualizador modo = TModoAtualizador::Operacao;
            QString id;
            LerModoAtualizador(QCoreApplication::arguments().mid(1), modo, id);
            ExecutarModoAtualizador(ConfiguracaoDoAtualizador(), modo, id);
        },
        [tela](const QString &AMensagem) {
            const QString titulo = QStringLiteral("Quelvora ERP - Atualização");
            if (tela) {
                QMessageBox caixa(QMessageBox::Critical, titulo, AMensagem, QMessageBox::Ok);
                caixa.setWindowModality(Qt::ApplicationModal);
                caixa.exec();
            } else {
                std::fprintf(stderr, "%s: %s\n", titulo.toUtf8().constData(), AMensagem.toUtf8().constData());
            }
        });
}
