// quelvora-bancada-vendas: the sales line dialog over the API simulator's sales context, for a person to
// enter lines with the keyboard in either discount mode (see docs/sales.md).

#include "framework/domain/plataforma.h"
#include "framework/session/configuracao_desktop.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/dialogos.h"
#include "tools/api-simulator/simulador_api.h"
#include "tools/sales-bench/bancada_linhas_venda.h"

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

struct TArgumentosBancada
{
    bool DescontoNoTotal = false;
    QString Usuario = u"admin"_s;
    QString Senha = u"admin123"_s;
};

bool LerArgumentos(const QStringList &AArgumentos, TArgumentosBancada &AResultado)
{
    // mid(1) skips the program name. When a switch is repeated the last one wins: total followed
    // by item leaves DescontoNoTotal false. The offsets 10 and 8 are the lengths of "--usuario="
    // and "--senha=", so "--usuario=maria" yields "maria" and a bare "--usuario=" replaces the
    // default with an empty login. The first unknown argument ends the reading, with AResultado
    // possibly half filled.
    for (const QString &argumento : AArgumentos.mid(1)) {
        if (argumento == u"--desconto-vendas=total"_s)
            AResultado.DescontoNoTotal = true;
        else if (argumento == u"--desconto-vendas=item"_s)
            AResultado.DescontoNoTotal = false;
        else if (argumento.startsWith(u"--usuario="_s))
            AResultado.Usuario = argumento.mid(10);
        else if (argumento.startsWith(u"--senha="_s))
            AResultado.Senha = argumento.mid(8);
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Read before the application object, so a wrong switch is told without a display.
    QStringList texto;
    for (int i = 0; i < argc; ++i)
        texto.append(QString::fromLocal8Bit(argv[i]));
    TArgumentosBancada argumentos;
    if (!LerArgumentos(texto, argumentos)) {
        std::cerr
            << "Uso: quelvora-bancada-vendas [--desconto-vendas=item|total] [--usuario=LOGIN] "
               "[--senha=SENHA]\n"
               "  Sobe o simulador da API nesta máquina, entra com o usuário (padrão admin) na primeira\n"
               "  empresa e unidade e abre a bancada do diálogo de item de venda.\n";
        return 2;
    }
    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(u"Bancada de linhas de venda"_s);
    try {
        TOpcoesSimulador opcoes;
        opcoes.DescontoVendasNoTotal = argumentos.DescontoNoTotal;
        // Declared before the session and the window, so it outlives both and can answer them
        // until the form closes. Origem is read only after Iniciar has succeeded.
        TSimuladorAPI simulador(opcoes);
        if (simulador.Iniciar(0) <= 0) {
            MostrarErro(nullptr, u"O simulador da API não pôde ser iniciado."_s);
            return 1;
        }
        CriarSessaoGerenciador(
            TConfiguracaoDesktop::Carregar(
                {QString(), u"--api-local="_s + QString::fromStdString(simulador.Origem())}),
            TPlataformaIdentidadeAplicacao::Create(
                u"quelvora-erp-desktop"_s, QStringLiteral(QUELVORA_VERSAO_CLIENTE), QUELVORA_BUILD_CLIENTE));
        TSessaoGerenciador *sessao = SessaoGerenciador();
        // The order matters: the contexts are listed for the user who has just logged in, and one
        // must be selected before the form opens.
        sessao->Autenticar(argumentos.Usuario, argumentos.Senha, u"BANCADA"_s);
        const TSelecaoEmpresaUnidadeOpcoes contextos = sessao->ListarAcessoEContextos();
        sessao->SelecionarContextoAcesso(contextos.Empresas.first(),
                                         contextos.Empresas.first().Units.first());
        int resultado = 0;
        {
            // The inner block destroys the window before LiberarSessaoGerenciador runs, so the
            // form never outlives the session; the exit code is kept outside it.
            TBancadaLinhasVendaForm janela;
            janela.show();
            resultado = aplicacao.exec();
        }
        LiberarSessaoGerenciador();
        return resultado;
    } catch (...) {
        // By now the window and the simulator have been unwound, but aplicacao was declared
        // outside the try and can still show the message.
        MostrarErro(nullptr, MensagemDaExcecao(std::current_exception()));
        return 1;
    }
}
