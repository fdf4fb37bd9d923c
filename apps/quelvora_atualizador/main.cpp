// Quelvora.ERP.Atualizador: carries out one update operation prepared by the client, in the mode its single
// argument names. Exit code 0 after a completed mode, 1 after an error, which is shown in a box when there is
// a display and written to the standard error otherwise.

#include "updater/coordenacao.h"

#ifdef QUELVORA_DEMONSTRACAO_ATUALIZACOES
#include "apps/quelvora_erp/leitura_demonstracao_atualizacoes.h"
#include "update-client/transferencia_atualizacao.h"
#endif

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
#ifdef QUELVORA_DEMONSTRACAO_ATUALIZACOES
    TDemonstracaoAtualizacoes demonstracao;
    if (LerDemonstracaoAtualizacoesDoAmbiente(demonstracao)) {
        DefinirOrigemAtualizacoesAtualizador(demonstracao.Origem);
        DefinirAutoridadeTransferenciasAtualizacao(demonstracao.ArquivoAutoridade);
    }
#endif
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
