// What a person meets on every page with a long note, each timed against the same page holding a one-line
// note, in the main window at 1366 x 768 against the API simulator on the loopback: a record opened with a
// double-click on the list to its note painted (the note brought into view as a person scrolls to it; the
// field held the other record's note before, so each open replaces one note by another), a key at the
// note's end to the note painted ("x" typed over the last character, which the field takes whatever its
// limit, and Backspace), and Ctrl+V of a megabyte at the end of a one-line note to the note painted against
// Ctrl+V of one line. The long notes are 524,288 × "é" (one run with nowhere
// to break a line) and a megabyte of words in one paragraph; each page stores them through its own save. Runs
// of the program and of its reference interleave (the order alternating), the first pair is thrown away, and
// each row gives both medians and the ratio. Build a Release tree for numbers that mean anything:
//
//     bench_textos_longos [--pares=N] [--casos=TEXT]
//
// 8 pairs by default; --casos= runs only the rows whose case contains TEXT ("venda", "palavras", "Ctrl+V").
// The message box a paste past the limit opens is answered by a stand-in of the dialog seam that records
// it: the time is the paste's, to the field painted, not the person's reading of the box.
#include "apps/quelvora_erp/paginas_programa.h"
#include "bench/ambiente_bancada.h"
#include "bench/espera_pintura.h"
#include "bench/pares_medidos.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_crud.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_compras_entradas.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The dialog seam as the benchmark answers it: a message is counted, a question answered Yes (leaving an
// edit without saving), a modal window cancelled.
class TDialogosBancada final : public IDialogos
{
public:
    void MostrarMensagem(QWidget *, TTipoMensagem, const QString &, const QString &ATexto) override
    {
        Mensagens.append(ATexto);
    }
    bool Perguntar(QWidget *, const QString &, const QString &, bool) override { return true; }
    int ExecutarModal(QDialog *) override { return QDialog::Rejected; }

    QStringList Mensagens;
};

std::shared_ptr<TDialogosBancada> GDialogos;
std::unique_ptr<TJanelaPrincipalForm> GJanela;

QString Palavras(qsizetype ATamanho)
{
    QString texto;
    for (int i = 0; texto.size() < ATamanho; ++i)
        texto += QStringLiteral("palavra%1 ").arg(i % 10);
    return texto.left(ATamanho);
}

// A page with a long note: its menu key, the note's field, and the two records it shows in the rows (their
// first cell on the list): one holding the long note being timed, one a line.
struct TPaginaComNota
{
    const char *Nome;
    QString Chave;
    const char *Campo;
    QString Longa;
    QString Curta;
};

const QString GNotaCurta = QStringLiteral("Entregar após as 18h, portão 2.");

void Tecla(QWidget *APagina, Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QWidget *alvo = QApplication::focusWidget();
    if (!alvo || !APagina->isAncestorOf(alvo))
        alvo = APagina->focusWidget() ? APagina->focusWidget() : APagina;
    QTest::keyClick(alvo, ATecla, AModificadores);
}

TfrmBaseCrud *Pagina(const TPaginaComNota &APagina)
{
    GJanela->AbrirPaginaDoMenu(APagina.Chave);
    auto *pagina = qobject_cast<TfrmBaseCrud *>(GJanela->Workspace()->ConteudoPagina(APagina.Chave));
    if (!pagina)
        throw EMedidaFalhou("the page " + APagina.Chave.toStdString() + " did not open");
    return pagina;
}

TCampoTextoLongo *Nota(TfrmBaseCrud *APagina, const char *ACampo)
{
    auto *campo = APagina->findChild<TCampoTextoLongo *>(QString::fromLatin1(ACampo));
    if (!campo)
        throw EMedidaFalhou(std::string("no field ") + ACampo);
    return campo;
}

QTableWidget *Lista(TfrmBaseCrud *APagina)
{
    return APagina->findChild<QTableWidget *>(QStringLiteral("grdResultados"));
}

// Back on the list, the edit left without saving.
void VoltarALista(TfrmBaseCrud *APagina)
{
    for (int i = 0; i < 3 && APagina->EstadoCrud() != ecNavegando; ++i)
        Tecla(APagina, Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (APagina->EstadoCrud() != ecNavegando)
        throw EMedidaFalhou("the page did not go back to its list");
}

// The row of the list whose first cell reads AChave, made current (the list searched again when needed).
int Linha(TfrmBaseCrud *APagina, const QString &AChave)
{
    QTableWidget *lista = Lista(APagina);
    for (int vez = 0; vez < 2; ++vez) {
        for (int linha = 0; linha < lista->rowCount(); ++linha)
            if (lista->item(linha, 0) && lista->item(linha, 0)->text() == AChave) {
                lista->setCurrentCell(linha, 0);
                return linha;
            }
        APagina->btnPesquisarClick();
    }
    throw EMedidaFalhou("no row " + AChave.toStdString() + " on the list");
}

// The note's section open and the note in view, as a person opens it and scrolls to it.
void NotaEmVista(TfrmBaseCrud *APagina, TCampoTextoLongo *ANota)
{
    if (!ANota->isVisible())
        for (QLabel *seta : APagina->findChildren<QLabel *>())
            if (seta->isVisible() && seta->text() == QStringLiteral("\u25B6"))
                QTest::mouseClick(seta, Qt::LeftButton);
    // Where the sections now lie, as the layouts place them before the paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *pai = ANota->parentWidget(); pai && pai != APagina; pai = pai->parentWidget())
        if (auto *rolagem = qobject_cast<QScrollArea *>(pai)) {
            rolagem->ensureWidgetVisible(ANota);
            break;
        }
}

// The record of the row AChave opened as a double-click on the list opens it (the list's handler) to its note
// painted: milliseconds.
double AbrirAteNotaPintada(const TPaginaComNota &APagina, const QString &AChave)
{
    TfrmBaseCrud *pagina = Pagina(APagina);
    VoltarALista(pagina);
    TCampoTextoLongo *nota = Nota(pagina, APagina.Campo);
    Linha(pagina, AChave);
    QCoreApplication::processEvents();
    QElapsedTimer relogio;
    relogio.start();
    bool pintada = false;
    {
        TEsperaPintura pintura(nota->parentWidget());
        pagina->grdResultadosDblClick();
        NotaEmVista(pagina, nota);
        pintada = pintura.Esperar();
    }
    const double tempo = MilissegundosDesde(relogio);
    if (pagina->EstadoCrud() == ecNavegando || !pintada)
        throw EMedidaFalhou("the record was not shown");
    return tempo;
}

// The record of the row AChave open in edit, the note in view with the keyboard at its end.
TCampoTextoLongo *EditarNota(const TPaginaComNota &APagina, const QString &AChave)
{
    AbrirAteNotaPintada(APagina, AChave);
    TfrmBaseCrud *pagina = Pagina(APagina);
    Tecla(pagina, Qt::Key_F4);
    if (pagina->EstadoCrud() != ecEditando)
        throw EMedidaFalhou("the record did not open for editing");
    TCampoTextoLongo *nota = Nota(pagina, APagina.Campo);
    NotaEmVista(pagina, nota);
    nota->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(nota, Qt::Key_End, Qt::ControlModifier);
    TEsperaPintura(nota).Esperar();
    return nota;
}

// AAcao on the note, from the key pressed to the note painted: milliseconds.
double AtePintada(TCampoTextoLongo *ANota, const std::function<void()> &AAcao)
{
    QCoreApplication::processEvents();
    QElapsedTimer relogio;
    relogio.start();
    bool pintada = false;
    {
        TEsperaPintura pintura(ANota);
        AAcao();
        pintada = pintura.Esperar();
    }
    const double tempo = MilissegundosDesde(relogio);
    if (!pintada)
        throw EMedidaFalhou("the note was not painted");
    return tempo;
}

// The record of the row AChave in edit, the key ATecla at the note's end to the note painted: milliseconds.
// With ASobreOUltimo the note's last character is selected first and the key types over it: a note past its
// field's limit takes no character more, and a key it refuses changes nothing to paint.
double TeclaAtePintada(const TPaginaComNota &APagina, const QString &AChave, Qt::Key ATecla,
                       bool ASobreOUltimo)
{
    TCampoTextoLongo *nota = EditarNota(APagina, AChave);
    if (ASobreOUltimo) {
        QTest::keyClick(nota, Qt::Key_Left, Qt::ShiftModifier);
        TEsperaPintura(nota).Esperar();
    }
    const double tempo = AtePintada(nota, [nota, ATecla] { QTest::keyClick(nota, ATecla); });
    VoltarALista(Pagina(APagina));
    return tempo;
}

// The record with the one-line note in edit, ATexto pasted at the note's end with Ctrl+V to the note
// painted: milliseconds. The field then holds AEsperado characters more, and gave AAvisos messages.
double ColarAtePintada(const TPaginaComNota &APagina, const QString &ATexto, qsizetype AEsperado,
                       qsizetype AAvisos)
{
    TCampoTextoLongo *nota = EditarNota(APagina, APagina.Curta.isEmpty() ? APagina.Longa : APagina.Curta);
    const qsizetype antes = nota->Tamanho();
    QApplication::clipboard()->setText(ATexto);
    GDialogos->Mensagens.clear();
    const double tempo = AtePintada(nota, [nota] { QTest::keyClick(nota, Qt::Key_V, Qt::ControlModifier); });
    const qsizetype colados = nota->Tamanho() - antes;
    const qsizetype avisos = GDialogos->Mensagens.size();
    VoltarALista(Pagina(APagina));
    if (colados != AEsperado || avisos != AAvisos)
        throw EMedidaFalhou("the paste kept " + std::to_string(colados) + " characters and gave " +
                            std::to_string(avisos) + " messages");
    return tempo;
}

// Stores ANota as the note of the record of the row AChave, through the page's own save: the record opened
// for editing, the note shown as a stored one (it goes out as it is), Ctrl+S.
void GravarNota(const TPaginaComNota &APagina, const QString &AChave, const QString &ANota)
{
    TfrmBaseCrud *pagina = Pagina(APagina);
    VoltarALista(pagina);
    Linha(pagina, AChave);
    pagina->grdResultadosDblClick();
    Tecla(pagina, Qt::Key_F4);
    if (pagina->EstadoCrud() != ecEditando)
        throw EMedidaFalhou("the record " + AChave.toStdString() + " did not open for editing");
    Nota(pagina, APagina.Campo)->DefinirTexto(ANota);
    GDialogos->Mensagens.clear();
    Tecla(pagina, Qt::Key_S, Qt::ControlModifier);
    if (pagina->EstadoCrud() == ecEditando) {
        QStringList marcas;
        for (QWidget *marca : pagina->findChildren<QWidget *>())
            if (marca->inherits("TValidacaoIndicadorErro") && marca->isVisible())
                marcas.append(marca->toolTip());
        throw EMedidaFalhou("the record " + AChave.toStdString() +
                            " was not saved: " + (GDialogos->Mensagens + marcas).join(u' ').toStdString());
    }
    VoltarALista(pagina);
}

// The first two records of the page's list that open for editing and save unchanged: the first holds the
// long notes, the second the one-line note.
void EscolherRegistros(TPaginaComNota &APagina)
{
    TfrmBaseCrud *pagina = Pagina(APagina);
    VoltarALista(pagina);
    pagina->btnPesquisarClick();
    QTableWidget *lista = Lista(pagina);
    QStringList chaves;
    for (int linha = 0; linha < lista->rowCount() && chaves.size() < 2; ++linha) {
        const QString chave = lista->item(linha, 0) ? lista->item(linha, 0)->text() : QString();
        if (chave.isEmpty())
            continue;
        try {
            GravarNota(APagina, chave, GNotaCurta);
            chaves.append(chave);
        } catch (const EMedidaFalhou &) {
            VoltarALista(pagina);
        }
    }
    if (chaves.size() < 2)
        throw EMedidaFalhou("the page " + APagina.Chave.toStdString() + " has no two records to edit");
    APagina.Longa = chaves.at(0);
    APagina.Curta = chaves.at(1);
}

// Documents of each kind the demo has none of to edit, pending, each with a one-line note, made through the
// program's own clients: two orders, stock adjustments, initial stocks and purchase orders, and two entries
// from the simulator's generator.
void CriarDocumentosEditaveis(TSimuladorAPI &ASimulador, TSessaoGerenciador &ASessao)
{
    THTTP *http = ASessao.ClienteHTTP();
    const std::shared_ptr<ISessaoContextoAutenticado> contexto = SessaoContextoAutenticado();
    const auto [cliente, vendedor, fornecedor, cafe] = ASimulador.ComEstado([](TEstadoSimulador &AEstado) {
        const int empresa = AEstado.Empresas.at(0).Id;
        int idCliente = 0;
        int idVendedor = 0;
        int idFornecedor = 0;
        for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, empresa)) {
            if (!idCliente && pessoa.Ativo && pessoa.Cliente)
                idCliente = pessoa.Id;
            if (!idVendedor && pessoa.Ativo && pessoa.Colaborador)
                idVendedor = pessoa.Id;
            if (!idFornecedor && pessoa.Ativo && pessoa.Fornecedor)
                idFornecedor = pessoa.Id;
        }
        int idCafe = 0;
        for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, empresa))
            if (!idCafe && produto.Ativo && produto.PermiteVenda && produto.PermiteCompra &&
                !produto.ControlaLote && !produto.ControlaNumeroSerie && !produto.Apresentacoes.empty())
                idCafe = produto.Apresentacoes.front().Id;
        return std::tuple{idCliente, idVendedor, idFornecedor, idCafe};
    });
    const TVendaPedidoAcessoRemoto pedidosVenda(http, contexto);
    const TCompraPedidoAcessoRemoto pedidosCompra(http, contexto);
    const TAjusteEstoqueAcessoRemoto ajustes(http, contexto);
    const TEstoqueInicialAcessoRemoto iniciais(http, contexto);
    for (int i = 0; i < 2; ++i) {
        TVendaPedidoGravacao pedido;
        pedido.IdPessoa = cliente;
        pedido.IdVendedor = vendedor;
        pedido.NumeroPedidoCliente = QStringLiteral("BANCADA-%1").arg(i + 1);
        pedido.Observacao = GNotaCurta;
        pedido.Itens = {{}};
        pedido.Itens[0].IdProdutoApresentacao = cafe;
        pedido.Itens[0].QuantidadeApresentacao = TNumeroDecimal::DeInteiro(1);
        pedido.Itens[0].PrecoVendido = TNumeroDecimal::DeInteiro(10);
        pedidosVenda.Criar(pedido);

        TCompraPedidoGravacao compra;
        compra.IdFornecedor = fornecedor;
        compra.PedidoEmUtc = QDateTime::currentDateTimeUtc();
        compra.FormaDesconto = QStringLiteral("V");
        compra.Observacao = GNotaCurta;
        compra.Itens = {{cafe, TNumeroDecimal::DeInteiro(2), TNumeroDecimal::DeInteiro(10), {}, {}}};
        pedidosCompra.Criar(compra);

        for (const TDocumentoEstoqueAcessoRemoto *api :
             {static_cast<const TDocumentoEstoqueAcessoRemoto *>(&ajustes),
              static_cast<const TDocumentoEstoqueAcessoRemoto *>(&iniciais)}) {
            TDocumentoEstoqueOpcaoProduto produto;
            for (const TDocumentoEstoqueOpcaoProduto &opcao : api->ListarProdutosAtivos(QString()))
                if (produto.Id == 0 && !opcao.Rastreabilidade.ControlaLote &&
                    !opcao.Rastreabilidade.ControlaValidade && !opcao.Rastreabilidade.ControlaNumeroSerie)
                    produto = opcao;
            TDocumentoEstoqueEdicao documento;
            documento.IdLocalEstoque = api->ListarLocaisAtivos().value(0).Id;
            documento.OcorridoEmUtc = QDateTime::currentDateTimeUtc();
            documento.Texto = GNotaCurta;
            TDocumentoEstoqueItem item;
            item.IdProduto = produto.Id;
            item.IdProdutoApresentacao = produto.Apresentacoes.value(0).Id;
            item.FatorConversao = produto.Apresentacoes.value(0).FatorConversao;
            item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(1);
            item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(TNumeroDecimal::DeInteiro(5));
            documento.Itens = {item};
            api->Criar(documento);
        }
        ASimulador.ComEstado([](TEstadoSimulador &AEstado) { return GerarEntradaSimulada(AEstado, 1, 1); });
    }
}

void AcrescentarPares(std::vector<TParMedido> &APares, const std::shared_ptr<TPaginaComNota> &APagina,
                      const QString &ANome, const QString &ALonga, int ALimite)
{
    const QString pagina = QString::fromUtf8(APagina->Nome);
    const auto preparar = [APagina, ALonga] {
        if (APagina->Longa.isEmpty())
            EscolherRegistros(*APagina);
        GravarNota(*APagina, APagina->Longa, ALonga);
    };
    APares.push_back({QStringLiteral("%1, nota de 1 MiB (%2): duplo clique na lista até a nota pintada / "
                                     "nota de uma linha")
                          .arg(pagina, ANome),
                      "ms", [APagina] { return AbrirAteNotaPintada(*APagina, APagina->Longa); },
                      [APagina] { return AbrirAteNotaPintada(*APagina, APagina->Curta); }, preparar});
    for (const auto &[tecla, nomeTecla] : {std::pair{Qt::Key_X, "x sobre o último caractere"},
                                           std::pair{Qt::Key_Backspace, "Backspace no fim"}})
        APares.push_back({QStringLiteral("%1, nota de 1 MiB (%2): %3 até a nota pintada / nota de uma linha")
                              .arg(pagina, ANome, QString::fromUtf8(nomeTecla)),
                          "ms",
                          [APagina, tecla] {
                              return TeclaAtePintada(*APagina, APagina->Longa, tecla, tecla == Qt::Key_X);
                          },
                          [APagina, tecla] {
                              return TeclaAtePintada(*APagina, APagina->Curta, tecla, tecla == Qt::Key_X);
                          },
                          preparar});
    const qsizetype cabem = ALimite > 0 ? ALimite - GNotaCurta.size() : ALonga.size();
    APares.push_back(
        {QStringLiteral("%1, Ctrl+V de 1 MiB (%2) até a nota pintada / de uma linha").arg(pagina, ANome),
         "ms",
         [APagina, ALonga, cabem, ALimite] {
             return ColarAtePintada(*APagina, ALonga, cabem, ALimite > 0 ? 1 : 0);
         },
         [APagina] { return ColarAtePintada(*APagina, GNotaCurta, GNotaCurta.size(), 0); }, preparar});
}

std::vector<TParMedido> Pares()
{
    struct TDefinicao
    {
        const char *Nome;
        const char *Chave;
        const char *Campo;
        int Limite;
    };
    const TDefinicao definicoes[] = {
        {"venda", "vendas-venda", "memObservacao", 250},
        {"orçamento", "vendas-orcamentos", "memObservacao", 250},
        {"pedido de venda", "vendas-pedidos", "memObservacao", 250},
        {"ajuste de estoque", "ajustes-estoque", "memJustificativa", 250},
        {"estoque inicial", "estoques-iniciais", "memObservacao", 250},
        {"pedido de compra", "compras-pedidos", "memObservacao", 250},
        {"entrada de mercadorias", "compras-entradas", "memObservacao", 250},
        {"produto", "produtos", "mmoObservacao", 0},
        {"cliente", "clientes", "memObservacao", 0},
    };
    const std::pair<QString, QString> notas[] = {
        {QStringLiteral("sem espaço"), QString(524288, QChar(0xE9))},
        {QStringLiteral("palavras"), Palavras(1048576)},
    };
    std::vector<TParMedido> pares;
    for (const TDefinicao &definicao : definicoes) {
        auto pagina = std::make_shared<TPaginaComNota>(
            TPaginaComNota{definicao.Nome, QString::fromLatin1(definicao.Chave), definicao.Campo, {}, {}});
        for (const auto &[nome, texto] : notas)
            AcrescentarPares(pares, pagina, nome, texto, definicao.Limite);
    }
    return pares;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir pasta;
    if (!PrepararAmbienteBancada(pasta))
        return 1;
    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    int vezes = 8;
    QString filtro;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argumento(argv[i]);
        if (argumento.startsWith("--pares="))
            vezes = std::max(1, argumento.mid(8).toInt());
        else if (argumento.startsWith("--casos="))
            filtro = QString::fromLocal8Bit(argumento.mid(8));
    }

    TOpcoesSimulador opcoesSimulador;
    opcoesSimulador.SegundosExpiraAcesso = 8 * 60 * 60;
    TSimuladorAPI simulador(opcoesSimulador);
    simulador.Iniciar(0);
    RegistrarPaginasDoPrograma();
    CriarDocumentosEditaveis(simulador, *EntrarNoSimuladorDaBancada(simulador.Origem()));

    GDialogos = std::make_shared<TDialogosBancada>();
    const std::shared_ptr<IDialogos> anteriores = DefinirDialogos(GDialogos);
    GJanela.reset(CriarFormulario<TJanelaPrincipalForm>());
    GJanela->resize(1366, 768);
    {
        TEsperaPintura pintura(GJanela.get());
        GJanela->show();
        QApplication::setActiveWindow(GJanela.get());
        pintura.Esperar();
    }

    const bool tudo = ImprimirTabela(Pares(), vezes, filtro);
    GJanela.reset();
    DefinirDialogos(anteriores);
    LiberarSessaoGerenciador();
    return tudo ? 0 : 1;
}
