// Every page the program registers, worked with the keyboard alone in the main window at 1366 x 768 against
// the API simulator: opened from the menu, searched with F5, a new record started with F2, every field of the
// edit card reached with Tab, Ctrl+S refused on the empty record, and Esc back to the list, the focus inside
// the page all along. Every dialog built so far, shown in the states a person reaches. In each state the
// layout check (tests/support/disposicao_teste.h) finds nothing cut, hidden or drawn over beyond the faults
// known today (tests/support/defeitos_conhecidos.h). Every item dialog, run as its page runs it, opens on its
// first field under the title of that run.
#include "apps/quelvora_erp/paginas_programa.h"
#include "catalog/condicao_pagamento_antecipacao_form.h"
#include "catalog/condicao_pagamento_faixa_form.h"
#include "catalog/condicao_pagamento_parcela_form.h"
#include "catalog/configuracao_form_base.h"
#include "catalog/produto_apresentacao_form.h"
#include "catalog/produto_atributo_opcao_form.h"
#include "catalog/produto_codigo_form.h"
#include "catalog/produto_preco_form.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_auxiliar.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/pesquisa_form.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/validacao.h"
#include "people/person/contato_form.h"
#include "people/person/endereco_form.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "people/places/cep_acesso_remoto.h"
#include "people/places/geografia_fonte_pesquisa.h"
#include "purchasing-stock/compra_divergencia_resolucao_form.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "purchasing-stock/compra_entrada_divergencia_form.h"
#include "purchasing-stock/compra_entrada_item_form.h"
#include "purchasing-stock/compra_entrada_parcela_form.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_item_form.h"
#include "purchasing-stock/compra_pedido_parcela_form.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "purchasing-stock/documento_estoque_produto_fonte_pesquisa.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_finalizacao_form.h"
#include "sales/venda_item_form.h"
#include "sales/venda_linha_produto_form.h"
#include "sales/venda_orcamento_item_form.h"
#include "sales/venda_parcela_form.h"
#include "sales/venda_pedido_encerramento_form.h"
#include "sales/venda_pedido_item_form.h"
#include "sales/venda_produto_fonte_pesquisa.h"
#include "sales/venda_rastreio_form.h"
#include "shell/abas_frame.h"
#include "shell/alterar_senha_form.h"
#include "shell/atualizacao_form.h"
#include "shell/bloqueio_tela_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "shell/login_form.h"
#include "shell/plataforma_cadastro_assistente_form.h"
#include "shell/plataforma_identificacao_form.h"
#include "shell/selecao_empresa_unidade_form.h"
#include "tests/shell/janela_simulador_teste.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/shell/venda_simulada_teste.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/campos_texto_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/rotas_plataforma.h"
#include "tools/api-simulator/servidor_atualizacoes.h"
#include "tools/api-simulator/simulador_api.h"
#include "tools/support/pasta_atualizacoes_simulador.h"
#include "update-client/transferencia_atualizacao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_teclado_paginas {

namespace {

QString Descrever(const QWidget *AControle)
{
    if (!AControle)
        return u"(nenhum)"_s;
    return QString::fromLatin1(AControle->metaObject()->className()) + u" "_s + AControle->objectName();
}

// A control a person types into or chooses with: what Tab must reach on an edit card.
bool EhCampo(const QWidget *AControle)
{
    return qobject_cast<const QLineEdit *>(AControle) || qobject_cast<const QComboBox *>(AControle) ||
           qobject_cast<const QAbstractSpinBox *>(AControle) ||
           qobject_cast<const QPlainTextEdit *>(AControle) || qobject_cast<const QTextEdit *>(AControle) ||
           qobject_cast<const QTableWidget *>(AControle) ||
           (qobject_cast<const QAbstractButton *>(AControle) && !qobject_cast<const TBotao *>(AControle));
}

// Where Tab stands: a control, or one cell of a grid whose cells Tab walks.
QString Parada(const QWidget *AControle)
{
    QString parada = QString::number(quintptr(AControle));
    if (const auto *grade = qobject_cast<const QAbstractItemView *>(AControle))
        parada += u':' + QString::number(grade->currentIndex().row()) + u',' +
                  QString::number(grade->currentIndex().column());
    return parada;
}

bool Alcancavel(const QWidget *AControle, const QWidget *APagina)
{
    if (!AControle->isVisibleTo(APagina) || !AControle->isEnabled() ||
        !(AControle->focusPolicy() & Qt::TabFocus))
        return false;
    // The line edit inside an editable combo or a date or time field takes its owner's focus.
    if (qobject_cast<const QComboBox *>(AControle->parentWidget()) ||
        qobject_cast<const QAbstractSpinBox *>(AControle->parentWidget()))
        return false;
    if (auto *linha = qobject_cast<const QLineEdit *>(AControle); linha && linha->isReadOnly())
        return false;
    return true;
}

QWidget *Foco()
{
    QWidget *foco = QApplication::focusWidget();
    // A combo's line edit stands for the combo.
    if (foco && qobject_cast<QComboBox *>(foco->parentWidget()))
        return foco->parentWidget();
    return foco;
}

TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// The texts the simulator's demonstration data holds, read from its state as the walk starts: what the
// dialogs built here show, so each reads as a person sees it with the program's own data.
struct TTextosDemonstracao
{
    // The default company's products: coffee, sugar by weight, a drill by serial number, a meter by lot,
    // expiry and serial number, and two more.
    std::vector<TProdutoReferenciaSimulado> Produtos;
    // The first unit's principal location, and another.
    TLocalEstoqueReferenciaSimulado Local;
    TLocalEstoqueReferenciaSimulado OutroLocal;
    QStringList MotivosEncerramento;
    QString Fornecedor;
};

TTextosDemonstracao &TextosDemonstracao()
{
    static TTextosDemonstracao textos;
    return textos;
}

QString Texto(const std::string &ATexto)
{
    return QString::fromStdString(ATexto);
}

// The demonstration's product AIndice (in the simulator's order).
const TProdutoReferenciaSimulado &ProdutoDemonstracao(std::size_t AIndice)
{
    return TextosDemonstracao().Produtos.at(AIndice);
}

void CarregarTextosDemonstracao(TEstadoSimulador &AEstado)
{
    TTextosDemonstracao &textos = TextosDemonstracao();
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    textos.Produtos = ProdutosSimulados(AEstado, empresa.Id);
    const std::vector<TLocalEstoqueReferenciaSimulado> locais =
        LocaisEstoqueSimulados(AEstado, empresa.Id, empresa.Unidades.at(0).Id);
    textos.Local = locais.at(0);
    textos.OutroLocal = locais.at(1);
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, "/motivos-encerramento-pedido-venda", empresa.Id))
        if (motivo.Ativo)
            textos.MotivosEncerramento.append(Texto(motivo.Descricao));
    for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, empresa.Id))
        if (pessoa.Fornecedor && textos.Fornecedor.isEmpty())
            textos.Fornecedor = Texto(pessoa.Nome);
}

QString ClasseDe(const QWidget *AJanela)
{
    return QString::fromLatin1(AJanela->metaObject()->className());
}

// Clicks the arrow of every collapsible section of APagina that shows ASeta ("▼" open, "▶" collapsed), as a
// person opens or collapses them; answers how many.
int AlternarSecoes(QWidget *APagina, const QString &ASeta)
{
    int alternadas = 0;
    for (QLabel *seta : APagina->findChildren<QLabel *>())
        if (seta->isVisibleTo(APagina) && seta->text() == ASeta) {
            QTest::mouseClick(seta, Qt::LeftButton);
            ++alternadas;
        }
    QCoreApplication::processEvents();
    return alternadas;
}

// An attribute with two active options.
TProdutoAtributo Atributo(int AId, const QString &ADescricao)
{
    TProdutoAtributo atributo;
    atributo.Id = AId;
    atributo.Codigo = ADescricao.left(3).toUpper();
    atributo.Descricao = ADescricao;
    atributo.Ativo = true;
    for (const QString &codigo : {u"A"_s, u"B"_s}) {
        TProdutoAtributoOpcao opcao;
        opcao.Id = AId * 100 + int(atributo.Opcoes.size()) + 1;
        opcao.Codigo = codigo;
        opcao.Descricao = ADescricao + u" opção "_s + codigo;
        opcao.Ordem = int(atributo.Opcoes.size()) + 1;
        opcao.Ativo = true;
        atributo.Opcoes.append(opcao);
    }
    return atributo;
}

QList<TUnidadeMedida> Unidades()
{
    QList<TUnidadeMedida> unidades(2);
    unidades[0].Id = 1;
    unidades[0].Sigla = u"UN"_s;
    unidades[0].Descricao = u"Unidade"_s;
    unidades[1].Id = 2;
    unidades[1].Sigla = u"CX"_s;
    unidades[1].Descricao = u"Caixa"_s;
    for (TUnidadeMedida &unidade : unidades)
        unidade.Ativo = true;
    return unidades;
}

QList<TTabelaPreco> Tabelas()
{
    QList<TTabelaPreco> tabelas(2);
    tabelas[0].Id = 1;
    tabelas[0].Descricao = u"Varejo"_s;
    tabelas[0].TabelaPadrao = true;
    tabelas[1].Id = 2;
    tabelas[1].Descricao = u"Atacado"_s;
    for (TTabelaPreco &tabela : tabelas)
        tabela.Ativo = true;
    return tabelas;
}

// The address dialog's city field, never asked: a walk with Tab leaves it empty or unchanged.
class TCidadesSemConsulta final : public IFontePesquisa
{
public:
    bool ObterPorCodigo(const QString &, TItemPesquisa &) override { return false; }
    bool ObterPorId(qint64, TItemPesquisa &) override { return false; }
    TPaginaPesquisa Pesquisar(int, int, const QString &) override { return {}; }
};

// The sales line dialog as a sale runs it, over the simulator's sale context: a new line (ALinha empty) or
// the coffee's first presentation, 3 at its table price.
void ExecutarItemVenda(QWidget *APai, bool ANova)
{
    const TVendaSimulada venda(!ANova);
    TVendaLinhaProduto linha;
    if (!ANova) {
        linha.IdProduto = venda.Cafe.IdProduto;
        linha.CodigoInterno = venda.Cafe.CodigoInterno;
        linha.DescricaoProduto = venda.Cafe.DescricaoProduto;
        linha.ControlaEstoque = venda.Cafe.ControlaEstoque;
        linha.IdProdutoApresentacao = venda.CafeApresentacao.IdProdutoApresentacao;
        linha.DescricaoApresentacao = venda.CafeApresentacao.DescricaoApresentacao;
        linha.SiglaUnidadeMedida = venda.CafeApresentacao.SiglaUnidadeMedida;
        linha.CasasDecimaisQuantidade = venda.CafeApresentacao.CasasDecimaisQuantidade;
        linha.FatorConversao = venda.CafeApresentacao.FatorConversao;
        linha.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
        linha.PrecoTabela = venda.CafeApresentacao.PrecoVenda;
        linha.PrecoVendido = venda.CafeApresentacao.PrecoVenda;
        linha.DescontoMaximo = venda.CafeApresentacao.DescontoMaximo;
    }
    TVendaLinhaProdutoForm::Executar(
        std::unique_ptr<TVendaLinhaProdutoForm>(CriarFormulario<TVendaLinhaProdutoForm>(APai)), venda.Fonte,
        venda.Contexto, ANova ? u"Novo item"_s : u"Item"_s, linha);
}

// A stored bonus line of the coffee, 3 at its table price, with a reason no longer offered: the members the
// sale's and the order's lines share.
template<class TItem>
TItem LinhaCafeBonificada(const TVendaSimulada &AVenda)
{
    TItem item = CafeNaLinha<TItem>(AVenda);
    item.Bonificacao = true;
    item.IdMotivoBonificacaoVenda = 9999;
    item.DescricaoMotivoBonificacao = u"Brinde de feira"_s;
    return item;
}

// The sale's own line dialog over the simulator's sale context: a new line, or a stored bonus line of the
// coffee from an order line, in a location the context no longer lists, with a reason no longer offered.
void ExecutarItemDaVenda(QWidget *APai, bool ANova)
{
    const TVendaSimulada venda(!ANova);
    TVendaItem item;
    if (!ANova) {
        item = LinhaCafeBonificada<TVendaItem>(venda);
        item.ControlaEstoque = venda.Cafe.ControlaEstoque;
        item.IdLocalEstoque = 9999;
        item.CodigoLocalEstoque = u"99"_s;
        item.DescricaoLocalEstoque = u"Depósito desativado"_s;
        item.IdVendaPedidoItem = 70;
    }
    TVendaItemForm::Executar(APai, venda.Fonte, venda.Contexto, item, ANova);
}

// A quote's line over the simulator's context: a new one, or the coffee's first presentation, 3 at its table
// price, with a note.
void ExecutarItemDoOrcamento(QWidget *APai, bool ANova)
{
    const TVendaSimulada venda(!ANova);
    TVendaOrcamentoItem item;
    if (!ANova) {
        item = CafeNaLinha<TVendaOrcamentoItem>(venda);
        item.PrecoVendido = item.PrecoTabela;
        item.Observacao = u"Entregar na obra"_s;
    }
    TVendaOrcamentoItemForm::Executar(APai, venda.Fonte, venda.Contexto, item, ANova);
}

// The order's line dialog over the simulator's sale context: a new line, or a stored bonus line of the
// coffee with a reason the order's list no longer offers.
void ExecutarItemDoPedido(QWidget *APai, bool ANova)
{
    const TVendaSimulada venda(!ANova);
    TVendaPedidoItem item = ANova ? TVendaPedidoItem() : LinhaCafeBonificada<TVendaPedidoItem>(venda);
    TVendaPedidoItemForm::Executar(APai, venda.Fonte, venda.Contexto, venda.Contexto.MotivosBonificacao, item,
                                   ANova);
}

// Order 42 being finished (two lines with a balance, one of them 1 UN of a box of 12, and one served) or
// reversed, with no reason chosen: the demonstration's products and reasons.
void ExecutarEncerramentoDoPedido(QWidget *APai, bool AEstorno)
{
    TVendaPedido pedido;
    pedido.Numero = 42;
    const auto linha = [](qint64 AId, const QString &AProduto, const char *ASigla, int AFator, int ASaldo) {
        TVendaPedidoItem item;
        item.Id = AId;
        item.Sequencia = int(AId);
        item.DescricaoProduto = AProduto;
        item.SiglaUnidadeMedida = QString::fromLatin1(ASigla);
        item.FatorConversao = TNumeroDecimal::DeInteiro(AFator);
        item.SaldoBase = TNumeroDecimal::DeInteiro(ASaldo);
        return item;
    };
    pedido.Itens = {linha(1, Texto(ProdutoDemonstracao(0).Descricao), "UN", 1, 3),
                    linha(2, Texto(ProdutoDemonstracao(1).Descricao), "KG", 1, 0),
                    linha(3, Texto(ProdutoDemonstracao(3).Descricao), "CX", 12, 1)};
    QList<TVendaOpcaoCabecalho> motivos;
    for (const QString &motivo : std::as_const(TextosDemonstracao().MotivosEncerramento))
        motivos.append({int(motivos.size()) + 1, motivo});
    QList<TVendaPedidoEncerramentoItem> encerramentos;
    int idMotivo = 0;
    if (AEstorno)
        TVendaPedidoEncerramentoForm::ExecutarEstorno(APai, pedido, motivos, idMotivo);
    else
        TVendaPedidoEncerramentoForm::ExecutarFinalizacao(APai, pedido, motivos, encerramentos);
}

// An instalment of a sale being finished, with or without the right to change its value.
void ExecutarParcelaDaVenda(QWidget *APai, bool APodeAlterarValor)
{
    TVendaParcela parcela;
    parcela.Numero = 2;
    parcela.Vencimento = QDate(2027, 3, 10);
    parcela.Valor = TNumeroDecimal::DeTextoInvariante(u"150.5"_s);
    TVendaParcelaForm::Executar(APai, parcela, APodeAlterarValor);
}

// A traced line of a sale being finished: 10 units by lots (two lots with balance, no suggestion, so
// Confirmar refuses), or 2 by serial number and lot, none read yet.
void ExecutarRastreioDaVenda(QWidget *APai, bool ASeries)
{
    TVendaRastreabilidadeItem item;
    item.Sequencia = 3;
    item.DescricaoProduto = Texto(ProdutoDemonstracao(3).Descricao);
    item.DescricaoApresentacao = Texto(ProdutoDemonstracao(3).Apresentacoes.at(0).Descricao);
    item.QuantidadeBase = TNumeroDecimal::DeInteiro(ASeries ? 2 : 10);
    item.ControlaLote = true;
    item.ControlaNumeroSerie = ASeries;
    item.LotesDisponiveis = {{1, u"LT-2027-01"_s, QDate(2027, 1, 31), TNumeroDecimal::DeInteiro(6)},
                             {2, u"LT-2027-06"_s, QDate(), TNumeroDecimal::DeInteiro(3)}};
    item.SeriesDisponiveis = {{1, u"SN-0001"_s, 1, u"LT-2027-01"_s, QDate(2027, 1, 31)}};
    TVendaSaidaItem saida;
    TVendaRastreioForm::Executar(APai, item, saida);
}

// The settlement of an open divergence of entry 17 (10 kg, 3,5 settled; a shortage, "F", unless ATipo says a
// surplus, "S"), two finished entries offered, as the divergences page opens it.
void ExecutarAcertoDivergencia(QWidget *APai, const QString &ATipo = u"F"_s)
{
    TCompraDivergencia divergencia;
    divergencia.Id = 3000000011;
    divergencia.NumeroEntrada = 17;
    divergencia.TipoDivergencia = ATipo;
    divergencia.DescricaoProduto = Texto(ProdutoDemonstracao(1).Descricao);
    divergencia.SiglaUnidadeMedida = u"KG"_s;
    divergencia.CasasDecimaisQuantidade = 3;
    divergencia.QuantidadeBase = TNumeroDecimal::DeInteiro(10);
    divergencia.QuantidadeResolvida = TNumeroDecimal::DeTextoInvariante(u"3.5"_s);
    divergencia.ValorDivergente = TNumeroDecimal::DeInteiro(50);
    divergencia.ValorResolvido = TNumeroDecimal::DeTextoInvariante(u"17.5"_s);
    QList<TCompraEntradaItemListagem> entradas;
    for (int i = 1; i <= 2; ++i) {
        TCompraEntradaItemListagem entrada;
        entrada.Id = 3000000000 + i;
        entrada.Numero = 40 + i;
        entrada.NomeFornecedor = TextosDemonstracao().Fornecedor;
        entradas.append(entrada);
    }
    TCompraDivergenciaGravacaoAcerto acerto;
    TfrmCompraDivergenciaResolucao::Execute(APai, divergencia, entradas, acerto);
}

// The divergences that finishing entry 17 would record: ALinhas rows, shortages and surpluses in turn.
void ExecutarDivergenciaDaEntrada(QWidget *APai, int ALinhas)
{
    QList<TCompraDivergenciaApurada> apuradas;
    for (int i = 1; i <= ALinhas; ++i) {
        TCompraDivergenciaApurada apurada;
        apurada.TipoDivergencia = i % 2 ? CTipoDivergenciaFalta : CTipoDivergenciaSobra;
        const TProdutoReferenciaSimulado &produto = ProdutoDemonstracao(std::size_t(i) % 4);
        apurada.CodigoInterno = Texto(produto.CodigoInterno);
        apurada.DescricaoProduto = Texto(produto.Descricao);
        apurada.SiglaUnidadeMedida = u"PCT"_s;
        apurada.CasasDecimaisQuantidade = 3;
        apurada.QuantidadeBase = TNumeroDecimal::DeInteiro(i * 1250);
        apurada.ValorDivergente = TNumeroDecimal::DeInteiro(i * 123456);
        apurada.SequenciaDocumento = i;
        apurada.SequenciaEntrada = i;
        apuradas.append(apurada);
    }
    TfrmCompraEntradaDivergencia::Execute(APai, 17, apuradas);
}

// ALinhas lines of entry 17 to count, in turn a plain line, 2,5 boxes of 12 by lot with expiry and a line by
// serial number.
QList<TCompraEntradaItem> ItensDaConferencia(int ALinhas)
{
    QList<TCompraEntradaItem> itens;
    for (int i = 1; i <= ALinhas; ++i) {
        TCompraEntradaItem item;
        item.Sequencia = i;
        const TTextosDemonstracao &textos = TextosDemonstracao();
        item.IdLocalEstoque = textos.Local.Id;
        item.CodigoLocalEstoque = Texto(textos.Local.Codigo);
        item.DescricaoLocalEstoque = Texto(textos.Local.Descricao);
        item.CodigoInterno = Texto(ProdutoDemonstracao(0).CodigoInterno);
        item.DescricaoProduto = Texto(ProdutoDemonstracao(0).Descricao);
        item.DescricaoApresentacao = Texto(ProdutoDemonstracao(0).Apresentacoes.at(1).Descricao);
        item.SiglaUnidadeMedida = u"CX"_s;
        item.ControlaEstoque = true;
        item.FatorConversao = TNumeroDecimal::DeInteiro(12);
        item.QuantidadeApresentacao = TNumeroDecimal::DeTextoInvariante(u"2.5"_s);
        item.Rastreabilidade.ControlaLote = i % 3 == 2;
        item.Rastreabilidade.ControlaValidade = i % 3 == 2;
        item.Rastreabilidade.ControlaNumeroSerie = i % 3 == 0;
        if (item.Rastreabilidade.ControlaLote) {
            TRastreabilidadeLote lote;
            lote.Codigo = u"LT-2027-01"_s;
            lote.ValidoAte = TRastreabilidadeDataParcial::DeMes(2027, 5);
            lote.QuantidadeBase = TNumeroDecimal::DeInteiro(30);
            item.Lotes = {lote};
        }
        itens.append(item);
    }
    return itens;
}

void ExecutarConferenciaDaEntrada(QWidget *APai, bool ACega, int ALinhas)
{
    QList<TCompraEntradaItemConferencia> contagem;
    TfrmCompraConferencia::Execute(APai, 17, ItensDaConferencia(ALinhas), ACega, contagem);
}

// The lots and serial numbers of 2,5 boxes of 12 counted (30 units), by lot and serial or by serial only.
void ExecutarRastreioDaConferencia(QWidget *APai, bool ALotes)
{
    TCompraEntradaItem item = ItensDaConferencia(2).at(1);
    item.Rastreabilidade.ControlaLote = ALotes;
    item.Rastreabilidade.ControlaNumeroSerie = true;
    QList<TRastreabilidadeLote> lotes = item.Lotes;
    QList<TRastreabilidadeSerie> series;
    TfrmCompraConferenciaRastreio::Execute(APai, item, TNumeroDecimal::DeInteiro(30), lotes, series);
}

// A sale being finished on "30/60/90": three instalments, with the proposal APodeAlterarParcelas may change
// in value, and, with ARastreio, a lot line the server suggested a lot for and a serial line not yet read.
TVendaPreparacaoFinalizacao PreparacaoFinalizacao(bool ARastreio)
{
    TVendaPreparacaoFinalizacao preparacao;
    preparacao.DescricaoCondicaoPagamento = u"30/60/90 dias com entrada no cartão de crédito"_s;
    preparacao.DiasTolerancia = 5;
    preparacao.PodeAlterarParcelas = true;
    preparacao.TotalVenda = TNumeroDecimal::DeTextoInvariante(u"12345.67"_s);
    for (const auto &[numero, valor] : {std::pair{1, u"4115.23"_s}, {2, u"4115.22"_s}, {3, u"4115.22"_s}}) {
        TVendaParcela parcela;
        parcela.Numero = numero;
        parcela.Vencimento = QDate(2027, 1, 10).addMonths(numero - 1);
        parcela.Valor = TNumeroDecimal::DeTextoInvariante(valor);
        preparacao.Parcelas.append(parcela);
    }
    if (!ARastreio)
        return preparacao;
    TVendaRastreabilidadeItem lote;
    lote.Sequencia = 1;
    lote.DescricaoProduto = Texto(ProdutoDemonstracao(3).Descricao);
    lote.QuantidadeBase = TNumeroDecimal::DeInteiro(5);
    lote.ControlaLote = true;
    lote.LotesDisponiveis = {{71, u"L-2027-01"_s, QDate(2030, 1, 31), TNumeroDecimal::DeInteiro(10)}};
    TVendaLoteSaida sugerido;
    sugerido.Lote.Id = 71;
    sugerido.Lote.Codigo = u"L-2027-01"_s;
    sugerido.Lote.QuantidadeBase = TNumeroDecimal::DeInteiro(5);
    lote.LotesSugeridos = {sugerido};
    TVendaRastreabilidadeItem serie;
    serie.Sequencia = 2;
    serie.DescricaoProduto = Texto(ProdutoDemonstracao(2).Descricao);
    serie.QuantidadeBase = TNumeroDecimal::DeInteiro(2);
    serie.ControlaNumeroSerie = true;
    serie.SeriesDisponiveis = {{901, u"SN-001"_s, 0, QString(), QDate()}};
    preparacao.Itens = {lote, serie};
    return preparacao;
}

void ExecutarFinalizacaoDaVenda(QWidget *APai, bool ARastreio)
{
    QList<TVendaParcela> parcelas;
    QList<TVendaSaidaItem> itens;
    TVendaFinalizacaoForm::Executar(APai, PreparacaoFinalizacao(ARastreio), parcelas, itens);
}

// A stock line traced by lots, expiry and serials: 3 boxes of 12 in two lots, with one serial short.
TDocumentoEstoqueItem ItemEstoqueRastreado()
{
    TDocumentoEstoqueItem item;
    item.Sequencia = 1;
    const TProdutoReferenciaSimulado &produto = ProdutoDemonstracao(3);
    item.IdProduto = produto.Id;
    item.CodigoInterno = Texto(produto.CodigoInterno);
    item.DescricaoProduto = Texto(produto.Descricao);
    item.IdProdutoApresentacao = produto.Apresentacoes.at(0).Id;
    item.DescricaoApresentacao = Texto(produto.Apresentacoes.at(0).Descricao);
    item.SiglaUnidadeMedida = u"CX"_s;
    item.FatorConversao = TNumeroDecimal::DeInteiro(12);
    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
    item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(TNumeroDecimal::DeInteiro(12));
    item.Rastreabilidade = {true, true, true};
    TRastreabilidadeLote lote;
    lote.Codigo = u"L1"_s;
    lote.QuantidadeBase = TNumeroDecimal::DeInteiro(30);
    item.Lotes = {lote};
    lote.Codigo = u"L2"_s;
    lote.QuantidadeBase = TNumeroDecimal::DeInteiro(6);
    item.Lotes.append(lote);
    item.Series = {{0, u"SN-1"_s, 0, u"L1"_s}};
    return item;
}

// A goods receipt line over two locations and one pending order item: a new line, or (AGuardada) a stored
// line of 2 boxes of 12 traced by lots, expiry and serials, with one lot and a serial short.
void ExecutarLinhaDaEntrada(QWidget *APai, bool AGuardada)
{
    const TCompraEntradaAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(), SessaoContextoAutenticado());
    const TTextosDemonstracao &textos = TextosDemonstracao();
    const QList<TCompraEntradaOpcaoLocal> locais = {
        {textos.Local.Id, Texto(textos.Local.Codigo), Texto(textos.Local.Descricao), true},
        {textos.OutroLocal.Id, Texto(textos.OutroLocal.Codigo), Texto(textos.OutroLocal.Descricao), false}};
    TCompraEntradaItemPendentePedido pendente;
    pendente.IdCompraPedidoItem = 901;
    pendente.NumeroPedido = 1500;
    pendente.IdProduto = ProdutoDemonstracao(3).Id;
    pendente.IdProdutoApresentacao = ProdutoDemonstracao(3).Apresentacoes.at(0).Id;
    pendente.SiglaUnidadeMedida = u"CX"_s;
    pendente.FatorConversao = TNumeroDecimal::DeInteiro(12);
    pendente.QuantidadeSaldoApresentacao = TNumeroDecimal::DeTextoInvariante(u"7.5"_s);
    TCompraEntradaLinha linha;
    if (AGuardada) {
        const TDocumentoEstoqueItem item = ItemEstoqueRastreado();
        linha.IdCompraPedidoItem = 901;
        linha.NumeroPedido = 1500;
        linha.IdLocalEstoque = textos.OutroLocal.Id;
        linha.IdProduto = item.IdProduto;
        linha.CodigoInterno = item.CodigoInterno;
        linha.DescricaoProduto = item.DescricaoProduto;
        linha.IdProdutoApresentacao = item.IdProdutoApresentacao;
        linha.DescricaoApresentacao = item.DescricaoApresentacao;
        linha.SiglaUnidadeMedida = item.SiglaUnidadeMedida;
        linha.FatorConversao = item.FatorConversao;
        linha.ControlaEstoque = true;
        linha.Rastreabilidade = item.Rastreabilidade;
        linha.Quantidade = TNumeroDecimal::DeInteiro(2);
        linha.QuantidadeRecebida = linha.Quantidade;
        linha.PrecoUnitario = TNumeroDecimal::DeInteiro(40);
        linha.CFOP = u"1102"_s;
        linha.ValorIPI = TNumeroDecimal::DeTextoInvariante(u"3.2"_s);
        linha.Lotes = item.Lotes.mid(0, 1);
        linha.Series = item.Series;
    }
    TfrmCompraEntradaItem::Execute(APai, &api, locais, {pendente}, linha, !AGuardada);
}

// An item dialog as its page runs it, with the records a page gives it.
struct TDialogoItem
{
    const char *Nome;
    std::function<void(QWidget *APai)> Executar;
    // The field with the focus as it opens, and the title of this run (the header's and the window's).
    const char *PrimeiroCampo;
    QString Titulo;
};

const QList<TDialogoItem> &DialogosDeItem()
{
    static const QList<TDialogoItem> Dialogos = {
        {"apresentação nova",
         [](QWidget *APai) {
             TProdutoApresentacao apresentacao;
             apresentacao.Ativo = true;
             TProdutoApresentacaoForm::Execute(APai, apresentacao, true, Unidades(), u"Camiseta"_s);
         },
         "edtDescricao", u"Apresentação do produto"_s},
        {"código novo",
         [](QWidget *APai) {
             TProdutoCodigo codigo;
             codigo.Ativo = true;
             TProdutoCodigoForm::Execute(APai, codigo, true, u"Camiseta - Unidade"_s);
         },
         "cbxTipo", u"Código da apresentação"_s},
        {"preço novo",
         [](QWidget *APai) {
             TProdutoPreco preco;
             TProdutoPrecoForm::Execute(APai, preco, true, Tabelas(), TNumeroDecimal::DeInteiro(10),
                                        u"Camiseta - Unidade"_s);
         },
         "cbxTabela", u"Preço da apresentação"_s},
        {"preço guardado: a tabela fica, o custo só se lê",
         [](QWidget *APai) {
             TProdutoPreco preco;
             preco.Id = 5;
             preco.IdTabelaPreco = 2;
             preco.PrecoVenda = TNumeroDecimal::DeInteiro(15);
             TProdutoPrecoForm::Execute(APai, preco, false, Tabelas(), TNumeroDecimal::DeInteiro(10),
                                        u"Camiseta - Unidade"_s);
         },
         "edtAcrescimo", u"Preço da apresentação"_s},
        {"faixa",
         [](QWidget *APai) {
             int dia = 0;
             TCondicaoPagamentoFaixaForm::Execute(APai, dia, {10});
         },
         "edtDiaLimite", u"Faixa por dia da venda"_s},
        {"parcela nova",
         [](QWidget *APai) {
             TCondicaoPagamentoParcela parcela{1, 0, {}, 0};
             TCondicaoPagamentoParcelaForm::Execute(APai, parcela, true, TNumeroDecimal::DeInteiro(100));
         },
         "edtDiasVencimento", u"Nova parcela"_s},
        {"parcela guardada",
         [](QWidget *APai) {
             TCondicaoPagamentoParcela parcela{2, 30, TNumeroDecimal::DeInteiro(50), 0};
             TCondicaoPagamentoParcelaForm::Execute(APai, parcela, false, TNumeroDecimal::DeInteiro(50));
         },
         "edtDiasVencimento", u"Parcela da condição"_s},
        {"desconto por antecipação novo",
         [](QWidget *APai) {
             TCondicaoPagamentoDescontoAntecipacao desconto;
             TCondicaoPagamentoAntecipacaoForm::Execute(APai, desconto, true);
         },
         "edtDias", u"Novo desconto por antecipação"_s},
        {"desconto por antecipação guardado",
         [](QWidget *APai) {
             TCondicaoPagamentoDescontoAntecipacao desconto{1, 5, TNumeroDecimal::DeInteiro(2)};
             TCondicaoPagamentoAntecipacaoForm::Execute(APai, desconto, false);
         },
         "edtDias", u"Desconto por antecipação"_s},
        {"opção nova",
         [](QWidget *APai) {
             TProdutoAtributoOpcao opcao;
             opcao.Ativo = true;
             TProdutoAtributoOpcaoForm::Execute(APai, opcao, true);
         },
         "edtCodigo", u"Nova opção do atributo"_s},
        {"opção em uso: o código só se lê",
         [](QWidget *APai) {
             TProdutoAtributoOpcao opcao = Atributo(1, u"Cor"_s).Opcoes.at(0);
             opcao.EmUso = true;
             TProdutoAtributoOpcaoForm::Execute(APai, opcao, false);
         },
         "edtDescricao", u"Opção do atributo"_s},
        {"variações",
         [](QWidget *APai) {
             TProdutoModeloGravacao modelo;
             TProdutoVariacoesForm::Execute(APai, u"Camiseta"_s,
                                            {Atributo(1, u"Cor"_s), Atributo(2, u"Tamanho"_s)}, modelo);
         },
         "lstAtributos", u"Configurar variações"_s},
        {"endereço novo",
         [](QWidget *APai) {
             TPessoaEndereco endereco;
             endereco.Ativo = true;
             TEnderecoForm::Execute(APai, endereco, true, {{1, u"Residencial"_s}, {2, u"Comercial"_s}},
                                    std::make_shared<TCidadesSemConsulta>(), nullptr);
         },
         "cmbTipoEndereco", u"Novo endereço"_s},
        {"endereço guardado",
         [](QWidget *APai) {
             TPessoaEndereco endereco;
             endereco.Id = 40;
             endereco.IdTipoEndereco = 2;
             endereco.Logradouro = u"Avenida Paulista"_s;
             endereco.Ativo = true;
             TEnderecoForm::Execute(APai, endereco, false, {{1, u"Residencial"_s}, {2, u"Comercial"_s}},
                                    std::make_shared<TCidadesSemConsulta>(), nullptr);
         },
         "cmbTipoEndereco", u"Endereço"_s},
        {"contato novo",
         [](QWidget *APai) {
             TPessoaContato contato;
             contato.Ativo = true;
             TContatoForm::Execute(APai, contato, true, {{7, u"Financeiro"_s}, {8, u"Compras"_s}});
         },
         "cmbTipoContato", u"Novo contato"_s},
        {"contato guardado",
         [](QWidget *APai) {
             TPessoaContato contato{12,        8,    u"Compras"_s, u"Rui"_s, u"1133334444"_s,
                                    QString(), true, true,         4,        erSemAlteracao};
             TContatoForm::Execute(APai, contato, false, {{7, u"Financeiro"_s}, {8, u"Compras"_s}});
         },
         "cmbTipoContato", u"Contato"_s},
        {"item de ajuste de estoque novo",
         [](QWidget *APai) {
             TAjusteEstoqueItem item;
             const TAjusteEstoqueAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                  SessaoContextoAutenticado());
             TfrmAjusteEstoqueItem::Execute(APai, &api, item, true);
         },
         "edtCodigo", u"Novo item"_s},
        {"item de estoque inicial guardado",
         [](QWidget *APai) {
             TEstoqueInicialItem item = ItemEstoqueRastreado();
             const TEstoqueInicialAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                   SessaoContextoAutenticado());
             TEstoqueInicialItemForm::Execute(APai, &api, item, false);
         },
         "edtCodigo", u"Item do estoque inicial"_s},
        {"item do pedido de compra novo",
         [](QWidget *APai) {
             TCompraPedidoItem item;
             const TCompraPedidoAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                 SessaoContextoAutenticado());
             TCompraPedidoItemForm::Execute(APai, &api, item, true);
         },
         "edtCodigo", u"Novo item do pedido"_s},
        {"parcela prevista nova",
         [](QWidget *APai) {
             TCompraPedidoParcela parcela;
             TCompraPedidoParcelaForm::Execute(APai, parcela, true);
         },
         "dtpVencimento", u"Nova parcela prevista"_s},
        {"parcela prevista guardada",
         [](QWidget *APai) {
             TCompraPedidoParcela parcela{2, QDate(2027, 3, 10), TNumeroDecimal::DeInteiro(150)};
             TCompraPedidoParcelaForm::Execute(APai, parcela, false);
         },
         "dtpVencimento", u"Parcela prevista"_s},
        {"parcela do documento nova",
         [](QWidget *APai) {
             TCompraDocumentoGravacaoParcela parcela;
             TfrmCompraEntradaParcela::Execute(APai, parcela, true);
         },
         "edtNumero", u"Nova parcela"_s},
        {"parcela do documento guardada",
         [](QWidget *APai) {
             TCompraDocumentoGravacaoParcela parcela{u"1/2"_s, QDate(2027, 3, 10),
                                                     TNumeroDecimal::DeInteiro(150)};
             TfrmCompraEntradaParcela::Execute(APai, parcela, false);
         },
         "edtNumero", u"Parcela do documento"_s},
        {"linha da entrada nova", [](QWidget *APai) { ExecutarLinhaDaEntrada(APai, false); }, "edtCodigo",
         u"Nova linha da entrada"_s},
        {"linha da entrada guardada com lotes e séries",
         [](QWidget *APai) { ExecutarLinhaDaEntrada(APai, true); }, "edtCodigo", u"Linha da entrada"_s},
        {"divergência com a nota", [](QWidget *APai) { ExecutarDivergenciaDaEntrada(APai, 2); },
         "grdDivergencias", u"O que chegou não confere com a nota \u2014 entrada 17"_s},
        {"acerto com o fornecedor", [](QWidget *APai) { ExecutarAcertoDivergencia(APai); }, "cmbMotivo",
         u"Acerto com o fornecedor"_s},
        {"conferência da entrada", [](QWidget *APai) { ExecutarConferenciaDaEntrada(APai, false, 3); },
         "grdItens", u"Conferência da entrada 17"_s},
        {"conferência da entrada às cegas",
         [](QWidget *APai) { ExecutarConferenciaDaEntrada(APai, true, 3); }, "grdItens",
         u"Conferência da entrada 17"_s},
        {"lotes e séries do que foi contado",
         [](QWidget *APai) { ExecutarRastreioDaConferencia(APai, true); }, "grdLotes",
         u"Lotes e séries do que foi contado"_s},
        {"séries do que foi contado", [](QWidget *APai) { ExecutarRastreioDaConferencia(APai, false); },
         "memSeries", u"Lotes e séries do que foi contado"_s},
        {"item de venda novo", [](QWidget *APai) { ExecutarItemVenda(APai, true); }, "edtCodigo",
         u"Novo item"_s},
        {"item de venda guardado", [](QWidget *APai) { ExecutarItemVenda(APai, false); }, "edtCodigo",
         u"Item"_s},
        {"item da venda novo", [](QWidget *APai) { ExecutarItemDaVenda(APai, true); }, "edtCodigo",
         u"Novo item da venda"_s},
        {"item da venda guardado", [](QWidget *APai) { ExecutarItemDaVenda(APai, false); }, "edtCodigo",
         u"Item da venda"_s},
        {"item do orçamento novo", [](QWidget *APai) { ExecutarItemDoOrcamento(APai, true); }, "edtCodigo",
         u"Novo item do orçamento"_s},
        {"item do orçamento guardado", [](QWidget *APai) { ExecutarItemDoOrcamento(APai, false); },
         "edtCodigo", u"Item do orçamento"_s},
        {"item do pedido de venda novo", [](QWidget *APai) { ExecutarItemDoPedido(APai, true); }, "edtCodigo",
         u"Novo item do pedido"_s},
        {"item do pedido de venda guardado", [](QWidget *APai) { ExecutarItemDoPedido(APai, false); },
         "edtCodigo", u"Item do pedido"_s},
        {"finalização do pedido de venda", [](QWidget *APai) { ExecutarEncerramentoDoPedido(APai, false); },
         "grdItens", u"Finalizar o pedido nº 42"_s},
        {"estorno do pedido de venda", [](QWidget *APai) { ExecutarEncerramentoDoPedido(APai, true); },
         "cmbMotivo", u"Estornar o pedido nº 42"_s},
        {"parcela da venda", [](QWidget *APai) { ExecutarParcelaDaVenda(APai, true); }, "dtpVencimento",
         u"Parcela 2"_s},
        {"parcela da venda sem alterar o valor", [](QWidget *APai) { ExecutarParcelaDaVenda(APai, false); },
         "dtpVencimento", u"Parcela 2"_s},
        {"lotes do item da venda", [](QWidget *APai) { ExecutarRastreioDaVenda(APai, false); }, "edtLerLote",
         u"Lotes do item"_s},
        {"séries do item da venda", [](QWidget *APai) { ExecutarRastreioDaVenda(APai, true); }, "edtLerSerie",
         u"Séries do item"_s},
        {"finalização da venda", [](QWidget *APai) { ExecutarFinalizacaoDaVenda(APai, true); }, "grdParcelas",
         u"Finalizar a venda"_s},
        {"finalização da venda sem rastreio", [](QWidget *APai) { ExecutarFinalizacaoDaVenda(APai, false); },
         "grdParcelas", u"Finalizar a venda"_s},
    };
    return Dialogos;
}

} // namespace

class TTesteTecladoPaginas final : public QObject
{
    Q_OBJECT

public:
    // ASoDialogos: the process of tst_teclado_dialogos, which runs the dialogs in each state (and the known
    // faults of the places they looked at); every other process leaves them to it.
    explicit TTesteTecladoPaginas(bool ASoDialogos)
        : FSoDialogos(ASoDialogos)
    {}

private:
    const bool FSoDialogos;
    TJanelaNoSimulador FPrograma;
    std::unique_ptr<TSimuladorAPI> &FSimulador = FPrograma.Simulador;
    std::unique_ptr<TJanelaPrincipalForm> &FJanela = FPrograma.Janela;
    // What the layout check found in this row beyond the faults known where each was seen.
    QStringList FDefeitosNovos;
    // The known faults seen, and the places looked at, across the rows.
    QSet<QString> FConhecidosVistos;
    QSet<QString> FLugaresVistos;
    // Every grid column checked, with its kind (ColunasComEspecie), at its place.
    QSet<QString> FColunasVistas;

    // The layout check over AJanela in AEstado. A fault inside APagina (the page a row works in the main
    // window) counts at AOnde, one elsewhere in the window at the main window; without APagina every fault
    // counts at AOnde.
    void ConferirDisposicao(const QString &AEstado, QWidget *AJanela, const QString &AOnde,
                            const QWidget *APagina = nullptr)
    {
        QCoreApplication::processEvents();
        FLugaresVistos.insert(AOnde);
        // A pop-up of the page's own (a button's drop-down) is a window of its own, and belongs to the page.
        const auto naPagina = [APagina](const QWidget *AControle) {
            return AControle &&
                   (APagina->isAncestorOf(AControle) || (AControle->isWindow() && AControle->parentWidget() &&
                                                         APagina->isAncestorOf(AControle->parentWidget())));
        };
        const auto conferir = [&](const QString &AComo) {
            for (const TDefeitoDisposicao &defeito : DefeitosDeDisposicaoMedidos(AJanela)) {
                const QString onde =
                    !APagina || naPagina(defeito.Controle) ? AOnde : CJanelaPrincipalNaDisposicao;
                if (DefeitoConhecido(onde, defeito.Defeito))
                    FConhecidosVistos.insert(onde + u'\t' + defeito.Defeito);
                else
                    FDefeitosNovos.append(onde + u" ("_s + AEstado + AComo + u"): "_s + defeito.Linha());
            }
        };
        conferir(QString());
        for (const QString &coluna : ColunasComEspecie(AJanela))
            FColunasVistas.insert(AOnde + u": "_s + coluna);
        // Then with the widest texts in the free-text columns other than the names and the widest values in
        // the value columns: the values read whole, the names whole while a free text has room to give.
        if (const TColunasComTextosLargos largos(AJanela); !largos.Vazio())
            conferir(u", textos e valores mais largos nas colunas"_s);
    }

    // One line each, as a failure message would be cut short; before them, every grid column the walk
    // checked, with its kind.
    void VerificarDisposicao()
    {
        QStringList colunas(FColunasVistas.cbegin(), FColunasVistas.cend());
        colunas.sort();
        for (const QString &coluna : std::as_const(colunas))
            qInfo().noquote() << u"coluna: "_s + coluna;
        FColunasVistas.clear();
        FDefeitosNovos.removeDuplicates();
        for (const QString &defeito : std::as_const(FDefeitosNovos))
            qWarning().noquote() << defeito;
        QVERIFY2(FDefeitosNovos.isEmpty(),
                 qPrintable(QString::number(FDefeitosNovos.size()) + u" defeito(s) de disposição acima"_s));
    }

    // Every drop-down of the footer's split buttons shown now (Novo, the document's actions), opened as a
    // person opens it from the button's arrow, checked open, and closed again.
    void ConferirMenusDoRodape(QWidget *APagina, const QString &AEstado,
                               const std::function<void(const QString &)> &AConferir)
    {
        for (TBotao *botao : APagina->findChildren<TBotao *>()) {
            QMenu *menu = botao->MenuSuspenso();
            if (!menu || !botao->Dividido() || !botao->isVisible() || !botao->isEnabled())
                continue;
            QTest::mouseClick(botao, Qt::LeftButton, Qt::NoModifier,
                              QPoint(botao->width() - 4, botao->height() / 2));
            QTRY_VERIFY2(menu->isVisible(), qPrintable(botao->objectName()));
            AConferir(AEstado + u", menu de "_s + botao->objectName());
            menu->hide();
        }
    }

    // The first row of each situation the list shows (the cell under "Situação"), opened with Enter: the
    // document read-only in that situation, with its drop-downs open, and edited with F4 where it may change;
    // then Esc back to the list.
    void ConferirCadaSituacao(QWidget *APagina, TfrmBaseCrud *ACrud,
                              const std::function<void(const QString &)> &AConferir)
    {
        auto *lista = APagina->findChild<QTableWidget *>(u"grdResultados"_s);
        if (!lista)
            return;
        int colunaSituacao = -1;
        for (int coluna = 0; coluna < lista->columnCount(); ++coluna)
            if (lista->horizontalHeaderItem(coluna) &&
                lista->horizontalHeaderItem(coluna)->text() == u"Situação"_s)
                colunaSituacao = coluna;
        if (colunaSituacao < 0)
            return;
        QSet<QString> vistas;
        for (int linha = 0; linha < lista->rowCount(); ++linha) {
            const QTableWidgetItem *item = lista->item(linha, colunaSituacao);
            if (!item || item->text().isEmpty() || vistas.contains(item->text()))
                continue;
            const QString situacao = item->text();
            vistas.insert(situacao);
            lista->setCurrentCell(linha, 0);
            lista->setFocus(Qt::TabFocusReason);
            QTest::keyClick(lista, Qt::Key_Return);
            QCOMPARE(ACrud->EstadoCrud(), ecVisualizando);
            AConferir(u"situação "_s + situacao);
            ConferirMenusDoRodape(APagina, u"situação "_s + situacao, AConferir);
            // Where the situation allows a change: the document being edited, its stored texts in the fields,
            // then Esc back to it unchanged.
            if (const auto *editar = APagina->findChild<QWidget *>(u"btnEditar"_s);
                editar && editar->isVisible() && editar->isEnabled()) {
                TeclaNaPagina(APagina, Qt::Key_F4);
                QCOMPARE(ACrud->EstadoCrud(), ecEditando);
                AConferir(u"situação "_s + situacao + u", editando"_s);
                TeclaNaPagina(APagina, Qt::Key_Escape);
                QCOMPARE(ACrud->EstadoCrud(), ecVisualizando);
            }
            TeclaNaPagina(APagina, Qt::Key_Escape);
            QCOMPARE(ACrud->EstadoCrud(), ecNavegando);
        }
    }

    // The widest texts the fields take, viewed: the first record of the list opened with Enter and each
    // one-line field with a typing limit given that many wide characters ("W", "8" in a number field), as a
    // stored record may hold them. Each reads whole or, cut, whole in its view's tooltip. The texts go back
    // and Esc returns to the list.
    void ConferirTextosMaisLargos(const QString &AOnde, QWidget *APagina, TfrmBaseCrud *ACrud)
    {
        auto *lista = APagina->findChild<QTableWidget *>(u"grdResultados"_s);
        if (!lista || lista->rowCount() == 0)
            return;
        lista->setCurrentCell(0, 0);
        lista->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lista, Qt::Key_Return);
        if (ACrud->EstadoCrud() != ecVisualizando) {
            for (int i = 0; i < 2 && ACrud->EstadoCrud() != ecNavegando; ++i)
                TeclaNaPagina(APagina, Qt::Key_Escape);
            return;
        }
        // Each field the focus is not in given its widest text; what it held comes back with devolver.
        using TGuardados = QList<std::pair<TCampoTexto *, QString>>;
        const auto preencher = [APagina] {
            TGuardados guardados;
            for (TCampoTexto *campo : APagina->findChildren<TCampoTexto *>()) {
                if (campo->LimiteDigitacao() <= 0 || !campo->isVisibleTo(APagina) || campo->hasFocus())
                    continue;
                guardados.append({campo, campo->text()});
                const bool numero = campo->alignment() & Qt::AlignRight;
                campo->setText(QString(campo->LimiteDigitacao(), numero ? u'8' : u'W'));
            }
            return guardados;
        };
        const auto devolver = [](const TGuardados &AGuardados) {
            for (const auto &[campo, texto] : AGuardados)
                campo->setText(texto);
        };
        const TGuardados guardados = preencher();
        const QList<TModoLeituraValor *> vistas = APagina->findChildren<TModoLeituraValor *>();
        for (TModoLeituraValor *vista : vistas)
            vista->Sincronizar();
        FLugaresVistos.insert(AOnde);
        for (const auto &[campo, texto] : guardados) {
            const auto vista =
                std::find_if(vistas.cbegin(), vistas.cend(), [campo](TModoLeituraValor *AVista) {
                    return AVista->Controle() == campo && AVista->isVisible();
                });
            if (vista == vistas.cend())
                continue;
            if ((*vista)->TextoMostrado() == (*vista)->Texto() || (*vista)->toolTip() == (*vista)->Texto())
                continue;
            FDefeitosNovos.append(AOnde + u" (textos mais largos): "_s + campo->objectName() +
                                  u" cortado ao ler, sem o texto inteiro na dica: "_s +
                                  QString::number(campo->LimiteDigitacao()) + u" caracteres mostrados \""_s +
                                  (*vista)->TextoMostrado() + u"\""_s);
        }
        devolver(guardados);
        // Each note given six lines to its limit (or of forty wide letters where it has none): read whole in
        // its box or, cut there, whole in its view's tooltip.
        QList<std::pair<TCampoTextoLongo *, QString>> notas;
        for (TCampoTextoLongo *nota : APagina->findChildren<TCampoTextoLongo *>()) {
            if (!nota->isVisibleTo(APagina))
                continue;
            notas.append({nota, nota->Texto()});
            const int limite = nota->LimiteDigitacao() > 0 ? nota->LimiteDigitacao() : 6 * 41;
            QString texto;
            for (int linha = 0; linha < 6; ++linha)
                texto += (linha ? u"\n"_s : QString()) + QString(limite / 6 - 1, u'W');
            nota->DefinirTexto(texto);
        }
        for (TModoLeituraValor *vista : vistas)
            vista->Sincronizar();
        for (const auto &[nota, texto] : std::as_const(notas)) {
            const auto vista =
                std::find_if(vistas.cbegin(), vistas.cend(), [nota](TModoLeituraValor *AVista) {
                    return AVista->Controle() == nota && AVista->isVisible();
                });
            // A view whose box has room for the six lines may show them; any other must hold them in its
            // tooltip.
            if (vista != vistas.cend() && (*vista)->toolTip().isEmpty() &&
                (*vista)->height() - 4 < 6 * (*vista)->fontMetrics().lineSpacing())
                FDefeitosNovos.append(AOnde + u" (textos mais largos): "_s + nota->objectName() +
                                      u" de seis linhas cortada ao ler, sem o texto inteiro na dica"_s);
            else if (vista != vistas.cend() && !(*vista)->toolTip().isEmpty() &&
                     (*vista)->TextoNaDica() != nota->Texto())
                FDefeitosNovos.append(AOnde + u" (textos mais largos): "_s + nota->objectName() +
                                      u" com outro texto na dica"_s);
        }
        for (const auto &[nota, texto] : std::as_const(notas))
            nota->DefinirTexto(texto);
        for (TModoLeituraValor *vista : vistas)
            vista->Sincronizar();
        // Edited, each field the focus is not in shows the start of its widest text, as the record's texts
        // are put in the editors: never its end with the start hidden. Twice, with Esc between: a page shows
        // a record again (Esc, Cancelar, back to the record) by putting its texts in once more, into fields
        // that already hold them, and that too shows their start.
        if (const auto *editar = APagina->findChild<QWidget *>(u"btnEditar"_s);
            editar && editar->isVisible() && editar->isEnabled()) {
            for (int vez = 1; vez <= 2; ++vez) {
                TeclaNaPagina(APagina, Qt::Key_F4);
                QCOMPARE(ACrud->EstadoCrud(), ecEditando);
                const TGuardados editados = preencher();
                for (const auto &[campo, texto] : editados)
                    campo->setText(campo->text());
                QCoreApplication::processEvents();
                for (const auto &[campo, texto] : editados)
                    if (const int escondido = InicioEscondidoDoCampo(campo); escondido > 1)
                        FDefeitosNovos.append(AOnde + u" (textos mais largos, editando, "_s +
                                              QString::number(vez) + u"ª vez): "_s + campo->objectName() +
                                              u" cortado à esquerda, "_s + QString::number(escondido) +
                                              u" pixels do início escondidos"_s);
                devolver(editados);
                TeclaNaPagina(APagina, Qt::Key_Escape);
                QCOMPARE(ACrud->EstadoCrud(), ecVisualizando);
            }
        }
        TeclaNaPagina(APagina, Qt::Key_Escape);
        QCOMPARE(ACrud->EstadoCrud(), ecNavegando);
    }

    // Runs AExecutar, which opens one modal dialog through the seam; the seam shows the dialog, hands it to
    // AConduzir and closes it as cancelled.
    void ConduzirModal(const std::function<void()> &AExecutar,
                       const std::function<void(QDialog *)> &AConduzir)
    {
        TDialogosRoteirizadosInstalados dialogos;
        int conduzidos = 0;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            ADialogo->show();
            QCoreApplication::processEvents();
            AConduzir(ADialogo);
            ++conduzidos;
            // As a modal run ends: hidden, the focus leaving its fields, before it is freed.
            ADialogo->hide();
            return int(QDialog::Rejected);
        });
        AExecutar();
        QCOMPARE(conduzidos, 1);
    }

    // The dialog as created empty and shown, without a record.
    template<class TDialogo>
    void ConferirVazio()
    {
        std::unique_ptr<TDialogo> dialogo(CriarFormulario<TDialogo>(nullptr));
        dialogo->show();
        ConferirDisposicao(u"vazio"_s, dialogo.get(), ClasseDe(dialogo.get()));
        dialogo->hide();
    }

    // A dialog as it opened, then with Confirmar pressed on what it holds, refused: ACampoVazio, when given,
    // is emptied first (a field the dialog fills by itself).
    void ConferirAbertoERecusado(QDialog *ADialogo, const char *ACampoVazio = nullptr)
    {
        if (ACampoVazio)
            Controle<QLineEdit>(ADialogo, ACampoVazio)->clear();
        ConferirDisposicao(u"aberto"_s, ADialogo, ClasseDe(ADialogo));
        QTest::mouseClick(Controle<TBotao>(ADialogo, "btnConfirmar"), Qt::LeftButton);
        QVERIFY2(ADialogo->isVisible(), "Confirmar foi aceito");
        ConferirDisposicao(u"recusado"_s, ADialogo, ClasseDe(ADialogo));
    }

    // An item dialog: created empty and shown; then run by AExecutar (its Execute on a new record), open and
    // refused.
    template<class TDialogo>
    void ConferirDialogoItem(const std::function<void()> &AExecutar, const char *ACampoVazio = nullptr)
    {
        ConferirVazio<TDialogo>();
        ConduzirModal(AExecutar, [&](QDialog *ADialogo) { ConferirAbertoERecusado(ADialogo, ACampoVazio); });
    }

    // The code the simulator "e-mailed" to AEmail last.
    QString CodigoEnviado(const std::string &AEmail)
    {
        return FSimulador->ComEstado([&AEmail](TEstadoSimulador &AEstado) {
            for (const auto &[uuid, identificacao] : AEstado.Area<TPlataformaSimulada>().Identificacoes)
                if (identificacao.Email == AEmail && !identificacao.Codigo.empty())
                    return QString::fromStdString(identificacao.Codigo);
            return QString();
        });
    }

    struct TEstadosDialogo
    {
        const char *Nome;
        // Opens the dialog as the program does and checks it in each state a person reaches.
        std::function<void(TTesteTecladoPaginas &)> Percorrer;
    };
    static const QList<TEstadosDialogo> &EstadosDosDialogos();

    // Tab, then Shift+Tab, from the focused field until the focus comes back to it or leaves the page:
    // together they reach every field the page shows enabled, each once a way, none hidden or disabled. The
    // focus ends where it began.
    void PercorrerComTab(QWidget *APagina)
    {
        QWidget *inicio = Foco();
        QVERIFY2(APagina->isAncestorOf(inicio), qPrintable(Descrever(inicio)));
        QList<QWidget *> visitados{inicio};
        QStringList caminho{Descrever(inicio)};
        for (const Qt::KeyboardModifiers modificadores : {Qt::NoModifier, Qt::ShiftModifier}) {
            inicio->setFocus(Qt::TabFocusReason);
            QStringList nestaDirecao{Parada(inicio)};
            caminho.append(modificadores == Qt::NoModifier ? u"[Tab]"_s : u"[Shift+Tab]"_s);
            for (int passo = 0; passo < 200; ++passo) {
                TeclaNaPagina(APagina, Qt::Key_Tab, modificadores);
                QWidget *foco = Foco();
                // Back where it began: the same control, and in a grid the same cell.
                if (!APagina->isAncestorOf(foco) || Parada(foco) == nestaDirecao.constFirst())
                    break;
                caminho.append(Descrever(foco));
                QVERIFY2(foco->isVisible() && foco->isEnabled(), qPrintable(caminho.join(u" > "_s)));
                QVERIFY2(!nestaDirecao.contains(Parada(foco)),
                         qPrintable(u"Tab voltou a um controle: "_s + caminho.join(u" > "_s)));
                nestaDirecao.append(Parada(foco));
                if (!visitados.contains(foco))
                    visitados.append(foco);
            }
        }
        QStringList faltando;
        for (QWidget *controle : APagina->findChildren<QWidget *>())
            if (EhCampo(controle) && Alcancavel(controle, APagina) && !visitados.contains(controle))
                faltando.append(Descrever(controle));
        QVERIFY2(faltando.isEmpty(), qPrintable(u"Tab não alcança: "_s + faltando.join(u", "_s) +
                                                u"\nCaminho: "_s + caminho.join(u" > "_s)));
        inicio->setFocus(Qt::TabFocusReason);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(FPrograma.Abrir(CarregarTextosDemonstracao)); }

    void cleanupTestCase() { FPrograma.Fechar(); }

    void paginaComTecladoSomente_data()
    {
        QTest::addColumn<QString>("chave");
        for (const QString &chave : TJanelaPrincipalCriacaoPaginas::CodigosRegistrados())
            QTest::newRow(qPrintable(chave)) << chave;
    }

    void init() { FDefeitosNovos.clear(); }

    // The count over each document list names its records, not the page's title ("2 pedidos nesta página",
    // never "2 carteira de pedidos nesta página"), and one in the singular ("1 pedido nesta página").
    void contagemNomeiaOsRegistros_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("registros");
        QTest::addColumn<QString>("registro");
        const QList<std::tuple<const char *, const char *, const char *>> paginas = {
            {"vendas-venda", "vendas", "venda"},
            {"vendas-orcamentos", "orçamentos", "orçamento"},
            {"vendas-pedidos", "pedidos", "pedido"},
            {"vendas-pedidos-carteira", "pedidos", "pedido"},
            {"vendas-retiradas", "retiradas", "retirada"},
            {"vendas-estornos", "estornos", "estorno"},
            {"compras-pedidos", "pedidos", "pedido"},
            {"compras-entradas", "entradas", "entrada"},
            {"ajustes-estoque", "ajustes", "ajuste"},
            {"estoques-iniciais", "documentos", "documento"},
            {"lotes-produto", "lotes", "lote"},
            {"condicoes-pagamento", "condições de pagamento", "condição de pagamento"},
            {"perfis-acesso", "perfis", "perfil"},
        };
        for (const auto &[chave, registros, registro] : paginas)
            QTest::newRow(chave) << QString::fromLatin1(chave) << QString::fromUtf8(registros)
                                 << QString::fromUtf8(registro);
    }
    void contagemNomeiaOsRegistros()
    {
        QFETCH(QString, chave);
        QFETCH(QString, registros);
        QFETCH(QString, registro);
        TDialogosRoteirizadosInstalados dialogos;
        FJanela->AbrirPaginaDoMenu(chave);
        auto *crud = qobject_cast<TfrmBaseCrud *>(FJanela->Workspace()->ConteudoPagina(chave));
        QVERIFY2(crud && crud->VisualConsulta(), "a página não abriu");
        QVERIFY2(crud->VisualConsulta()->Contagem()->text().endsWith(u" "_s + registros + u" nesta página"_s),
                 qPrintable(crud->VisualConsulta()->Contagem()->text()));
        crud->VisualConsulta()->AtualizarResumo(1, QString());
        QCOMPARE(crud->VisualConsulta()->Contagem()->text(), u"1 "_s + registro + u" nesta página"_s);
    }

    void paginaComTecladoSomente()
    {
        QFETCH(QString, chave);
        TDialogosRoteirizadosInstalados dialogos;

        FJanela->AbrirPaginaDoMenu(chave);
        QWidget *pagina = FJanela->Workspace()->ConteudoPagina(chave);
        QVERIFY2(pagina, "a página não abriu");
        const auto conferir = [&](const QString &AEstado) {
            ConferirDisposicao(AEstado, FJanela.get(), chave, pagina);
        };
        auto *crud = qobject_cast<TfrmBaseCrud *>(pagina);
        if (!crud && !qobject_cast<TfrmConfiguracaoBase *>(pagina) && !PrimeiroCampo(pagina)) {
            conferir(u"aberta"_s);
            VerificarDisposicao();
            QSKIP("página sem campos");
        }
        QTRY_VERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        if (crud) {
            TeclaNaPagina(pagina, Qt::Key_F5);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            conferir(u"lista"_s);
            ConferirMenusDoRodape(pagina, u"lista"_s, conferir);
            ConferirCadaSituacao(pagina, crud, conferir);
            if (QTest::currentTestFailed())
                return;
            ConferirTextosMaisLargos(chave, pagina, crud);
            if (QTest::currentTestFailed())
                return;
            // The first record of the list opened with F4 (where the page edits its records), its stored
            // texts in the fields, then Esc back.
            const auto *grade = pagina->findChild<QTableWidget *>(u"grdResultados"_s);
            if (grade && grade->rowCount() > 0 && grade->item(0, 0) && !grade->item(0, 0)->text().isEmpty())
                TeclaNaPagina(pagina, Qt::Key_F4);
            if (crud->EstadoCrud() != ecNavegando) {
                conferir(u"registro aberto"_s);
                for (int i = 0; i < 2 && crud->EstadoCrud() != ecNavegando; ++i)
                    TeclaNaPagina(pagina, Qt::Key_Escape);
                QCOMPARE(crud->EstadoCrud(), ecNavegando);
                QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            }
            // A page that only reads (the order book) has no Novo: its first entry is opened with Enter on
            // the list, its detail walked with Tab, then Esc goes back.
            if (const auto *novo = pagina->findChild<QWidget *>(u"btnNovo"_s); novo && novo->isHidden()) {
                auto *lista = Controle<QTableWidget>(pagina, "grdResultados");
                lista->setFocus(Qt::TabFocusReason);
                QTest::keyClick(lista, Qt::Key_Return);
                QCOMPARE(crud->EstadoCrud(), ecVisualizando);
                conferir(u"registro aberto"_s);
                PercorrerComTab(pagina);
                if (QTest::currentTestFailed())
                    return;
                TeclaNaPagina(pagina, Qt::Key_Escape);
                QCOMPARE(crud->EstadoCrud(), ecNavegando);
                QCOMPARE(dialogos->Chamadas().size(), 0);
                FJanela->Workspace()->FecharPagina(chave);
                VerificarDisposicao();
                return;
            }
            QVERIFY(crud->PodeIncluir());
            TeclaNaPagina(pagina, Qt::Key_F2);
            QCOMPARE(crud->EstadoCrud(), ecIncluindo);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            conferir(u"novo"_s);
            ConferirMenusDoRodape(pagina, u"novo"_s, conferir);
        } else {
            conferir(u"aberta"_s);
            // A page that is neither a register nor settings (the supplier divergences) shows the detail of
            // the row chosen in its list: each row chosen in turn, as the arrow keys choose it.
            for (QTableWidget *lista : pagina->findChildren<QTableWidget *>()) {
                if (qobject_cast<TfrmConfiguracaoBase *>(pagina) || !lista->isVisibleTo(pagina) ||
                    !(lista->focusPolicy() & Qt::TabFocus))
                    continue;
                for (int linha = 0; linha < std::min(lista->rowCount(), 10); ++linha) {
                    lista->setCurrentCell(linha, 0);
                    conferir(lista->objectName() + u", linha "_s + QString::number(linha + 1) +
                             u" escolhida"_s);
                }
                lista->setCurrentCell(-1, -1);
                break;
            }
        }
        // A settings page edits its record as it opens; a page that is neither (the supplier divergences) is
        // walked as it opens.
        PercorrerComTab(pagina);
        if (QTest::currentTestFailed())
            return;
        if (crud) {
            // Ctrl+S on the empty record saves nothing and says why (a mark by the field, or a message where
            // the page has one), the focus still in the page.
            TeclaNaPagina(pagina, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(crud->EstadoCrud(), ecIncluindo);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
            const QList<TValidacaoIndicadorErro *> marcas = pagina->findChildren<TValidacaoIndicadorErro *>();
            QVERIFY(std::any_of(marcas.cbegin(), marcas.cend(),
                                [](const TValidacaoIndicadorErro *AMarca) { return AMarca->isVisible(); }) ||
                    !dialogos->Chamadas().isEmpty());
            conferir(u"recusado"_s);
            // Every mark where the window shows it, and the focus on a refused field.
            const QStringList foraDeVista = MarcasForaDeVista(FJanela.get());
            QVERIFY2(foraDeVista.isEmpty(), qPrintable(foraDeVista.join(u"\n"_s)));
            if (!marcas.isEmpty())
                QVERIFY2(std::any_of(marcas.cbegin(), marcas.cend(),
                                     [](const TValidacaoIndicadorErro *AMarca) {
                                         QWidget *controle = AMarca->Controle();
                                         return AMarca->isVisible() && controle &&
                                                (controle == Foco() || controle->isAncestorOf(Foco()));
                                     }),
                         qPrintable(Descrever(Foco())));
            // The marks as the sections close and open again.
            if (AlternarSecoes(pagina, u"\u25BC"_s) > 0)
                conferir(u"seções recolhidas"_s);
            if (AlternarSecoes(pagina, u"\u25B6"_s) > 0)
                conferir(u"seções abertas"_s);
            dialogos->Limpar();
            // Esc leaves the new record (nothing typed) and the focus stays in the page.
            TeclaNaPagina(pagina, Qt::Key_Escape);
            QCOMPARE(crud->EstadoCrud(), ecNavegando);
            QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        }
        QStringList chamadas;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            chamadas.append(chamada.Titulo + u": "_s + chamada.Texto);
        QVERIFY2(chamadas.isEmpty(), qPrintable(chamadas.join(u"\n"_s)));
        // A person's name typed on a new record: the persons already registered under it are suggested
        // below the field.
        if (auto *sugestoes = pagina->findChild<QWidget *>(u"pnlSugestaoPessoa"_s); crud && sugestoes) {
            TeclaNaPagina(pagina, Qt::Key_F2);
            auto *nome = Controle<QLineEdit>(pagina, "txtNomeLegal");
            nome->setFocus();
            QTest::keyClicks(nome, u"Ltda."_s);
            QTRY_VERIFY(sugestoes->isVisible());
            conferir(u"sugestão"_s);
            nome->clear();
            TeclaNaPagina(pagina, Qt::Key_Escape);
            QCOMPARE(crud->EstadoCrud(), ecNavegando);
        }
        FJanela->Workspace()->FecharPagina(chave);
        VerificarDisposicao();
    }

    // A client opened from a name suggestion picked in the list with the keyboard, in the main window: the
    // keys still reach the page where the keyboard is (F4 edits, Esc cancels, Esc goes back to the list), and
    // back in the list Excluir answers for the selected row.
    void sugestaoEscolhidaComTeclado()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const QString chave = u"clientes"_s;
        FJanela->AbrirPaginaDoMenu(chave);
        QWidget *pagina = FJanela->Workspace()->ConteudoPagina(chave);
        auto *crud = qobject_cast<TfrmBaseCrud *>(pagina);
        QVERIFY(crud);
        QTRY_VERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        TeclaNaPagina(pagina, Qt::Key_F5);
        TeclaNaPagina(pagina, Qt::Key_F2);
        auto *nome = Controle<QLineEdit>(pagina, "txtNomeLegal");
        nome->setFocus();
        QTest::keyClicks(nome, u"Maria"_s);
        auto *lista = Controle<QTableWidget>(pagina, "grdSugestaoPessoa");
        QTRY_VERIFY(lista->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lista));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(crud->EstadoCrud(), ecVisualizando);
        QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(crud->EstadoCrud(), ecEditando);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(crud->EstadoCrud(), ecVisualizando);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(crud->EstadoCrud(), ecNavegando);
        QVERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        QVERIFY(Controle<QWidget>(pagina, "btnExcluir")->isEnabled());
        FJanela->Workspace()->FecharPagina(chave);
    }

    // A document discounting its total: a value above the subtotal refused on save with its mark, then a
    // valid percentage typed. The value follows the percentage, and no mark stays on a field that reads.
    void descontoCorrigidoPeloPercentual_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::newRow("vendas-venda") << u"vendas-venda"_s;
        QTest::newRow("vendas-orcamentos") << u"vendas-orcamentos"_s;
    }

    void descontoCorrigidoPeloPercentual()
    {
        QFETCH(QString, chave);
        TDialogosRoteirizadosInstalados dialogos;
        const auto formaDesconto = [this](bool ANoTotal) {
            FSimulador->ComEstado([ANoTotal](TEstadoSimulador &AEstado) {
                DefinirFormaDescontoVendasSimulada(AEstado, ANoTotal);
            });
        };
        formaDesconto(true);
        // The other rows walk the company as it starts, discounting line by line.
        const std::shared_ptr<void> porItem(nullptr, [formaDesconto](void *) { formaDesconto(false); });
        FJanela->AbrirPaginaDoMenu(chave);
        QWidget *pagina = FJanela->Workspace()->ConteudoPagina(chave);
        auto *crud = qobject_cast<TfrmBaseCrud *>(pagina);
        QVERIFY2(crud, "a página não abriu");
        QTRY_VERIFY2(pagina->isAncestorOf(QApplication::focusWidget()), qPrintable(Descrever(Foco())));
        TeclaNaPagina(pagina, Qt::Key_F2);
        QCOMPARE(crud->EstadoCrud(), ecIncluindo);
        auto *valor = Controle<QLineEdit>(pagina, "edtDescontoValor");
        auto *percentual = Controle<QLineEdit>(pagina, "edtDescontoPercentual");
        QVERIFY(!valor->isReadOnly());
        valor->setFocus(Qt::TabFocusReason);
        QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
        DigitarNoFoco(u"1"_s);
        TeclaNaPagina(pagina, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(crud->EstadoCrud(), ecIncluindo);
        QVERIFY(MarcasComMensagens(pagina).contains(u"edtDescontoValor: "_s));
        percentual->setFocus(Qt::TabFocusReason);
        QTest::keyClick(percentual, Qt::Key_A, Qt::ControlModifier);
        DigitarNoFoco(u"10"_s);
        QVERIFY(!valor->text().startsWith(u'1'));
        ConferirDisposicao(u"desconto corrigido pelo percentual"_s, FJanela.get(), chave, pagina);
        dialogos->ResponderSim();
        for (int i = 0; i < 2 && crud->EstadoCrud() != ecNavegando; ++i)
            TeclaNaPagina(pagina, Qt::Key_Escape);
        QCOMPARE(crud->EstadoCrud(), ecNavegando);
        FJanela->Workspace()->FecharPagina(chave);
        VerificarDisposicao();
    }

    void dialogoEmCadaEstado_data()
    {
        QTest::addColumn<int>("dialogo");
        if (!FSoDialogos) {
            QTest::newRow("em tst_teclado_dialogos") << -1;
            return;
        }
        for (int i = 0; i < EstadosDosDialogos().size(); ++i)
            QTest::newRow(EstadosDosDialogos().at(i).Nome) << i;
    }

    void dialogoEmCadaEstado()
    {
        QFETCH(int, dialogo);
        if (dialogo < 0)
            QSKIP(
                "Os diálogos em cada estado são percorridos em tst_teclado_dialogos, com pilhas completas.");
        EstadosDosDialogos().at(dialogo).Percorrer(*this);
        if (QTest::currentTestFailed())
            return;
        VerificarDisposicao();
    }

    // Last: a known fault of a place the walk looked at and no longer saw is gone, and leaves the list. The
    // main window around the pages counts as looked at once every page was.
    void defeitosConhecidosAindaPresentes()
    {
        const QStringList paginas = TJanelaPrincipalCriacaoPaginas::CodigosRegistrados();
        if (std::all_of(paginas.cbegin(), paginas.cend(),
                        [this](const QString &AChave) { return FLugaresVistos.contains(AChave); }))
            FLugaresVistos.insert(CJanelaPrincipalNaDisposicao);
        QStringList ausentes;
        for (const TDefeitoConhecido &conhecido : DefeitosConhecidos()) {
            const QString onde = QString::fromUtf8(conhecido.Onde);
            const QString defeito = QString::fromUtf8(conhecido.Defeito);
            if (FLugaresVistos.contains(onde) && !FConhecidosVistos.contains(onde + u'\t' + defeito))
                ausentes.append(onde + u": "_s + defeito);
        }
        // One line each: a long list would be cut in the failure's message.
        for (const QString &ausente : std::as_const(ausentes))
            qWarning("Já não ocorre; tire-o de DefeitosConhecidos: %s", qPrintable(ausente));
        QVERIFY2(
            ausentes.isEmpty(),
            qPrintable(Formatar(u"%d defeito(s) conhecido(s) já não ocorrem (acima)"_s, ausentes.size())));
    }

    // Every item dialog a page opens, run as the page runs it: it opens on its first field (never on
    // Confirmar, so an Enter at once confirms nothing untouched) under the title of this run, Tab and
    // Shift+Tab reach each of its fields, and Enter in a field passes on without confirming.
    void dialogoDeItemComTecladoSomente_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < DialogosDeItem().size(); ++i)
            QTest::newRow(DialogosDeItem().at(i).Nome) << i;
    }

    void dialogoDeItemComTecladoSomente()
    {
        QFETCH(int, caso);
        const TDialogoItem &Caso = DialogosDeItem().at(caso);
        TDialogosRoteirizadosInstalados dialogos;
        QString primeiroCampo = u"(não mostrado)"_s;
        QString titulo;
        QString tituloJanela;
        bool confirmado = false;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TfrmFormBaseAuxiliar *>(ADialogo);
            if (!dialogo)
                return int(QDialog::Rejected);
            dialogo->show();
            QApplication::setActiveWindow(dialogo);
            if (!QTest::qWaitForWindowActive(dialogo))
                return int(QDialog::Rejected);
            primeiroCampo = Foco() ? Foco()->objectName() : u"(nenhum)"_s;
            titulo = dialogo->lblTitulo()->text();
            tituloJanela = dialogo->windowTitle();
            PercorrerComTab(dialogo);
            if (!QTest::currentTestFailed()) {
                TeclaNaPagina(dialogo, Qt::Key_Return);
                confirmado = !dialogo->isVisible();
            }
            dialogo->hide();
            return int(QDialog::Rejected);
        });
        Caso.Executar(FJanela.get());
        QApplication::setActiveWindow(FJanela.get());
        QVERIFY(QTest::qWaitForWindowActive(FJanela.get()));
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        QCOMPARE(primeiroCampo, QString::fromLatin1(Caso.PrimeiroCampo));
        QCOMPARE(titulo, Caso.Titulo);
        QCOMPARE(tituloJanela, Caso.Titulo);
        QVERIFY2(!confirmado, "Enter no primeiro campo fechou o diálogo");
    }

    // Every text field of every dialog, found by the toolkit's types whatever limits it, runs the one table
    // of tests/support/campos_texto_teste.h: each item dialog run as its page runs it, the access dialogs
    // and the platform's identification and registration (every step's fields, shown or not).
    void camposDeTextoDosDialogos_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < DialogosDeItem().size(); ++i)
            QTest::newRow(DialogosDeItem().at(i).Nome) << i;
        for (int i = 0; i < DialogosDeAcesso().size(); ++i)
            QTest::newRow(DialogosDeAcesso().at(i).first) << int(DialogosDeItem().size()) + i;
    }

    void camposDeTextoDosDialogos()
    {
        QFETCH(int, caso);
        TDialogosRoteirizadosInstalados dialogos;
        QStringList falhas;
        int conferidos = 0;
        const auto conferir = [&](QWidget *AJanela) {
            AJanela->show();
            QCoreApplication::processEvents();
            ++conferidos;
            falhas += FalhasDosCamposDeTexto(AJanela, *dialogos);
        };
        if (caso < DialogosDeItem().size()) {
            dialogos->ResponderModal([&](QDialog *ADialogo) {
                conferir(ADialogo);
                ADialogo->hide();
                return int(QDialog::Rejected);
            });
            DialogosDeItem().at(caso).Executar(FJanela.get());
        } else {
            DialogosDeAcesso().at(caso - int(DialogosDeItem().size())).second(*this, *dialogos, conferir);
        }
        QApplication::setActiveWindow(FJanela.get());
        QCOMPARE(conferidos, 1);
        for (const QString &falha : std::as_const(falhas))
            qWarning().noquote() << falha;
        QVERIFY2(falhas.isEmpty(), qPrintable(QString::number(falhas.size()) + u" falha(s), acima"_s));
    }

private:
    // The dialogs with text fields that no page opens as an item: each opened as the program opens it, handed
    // to AConferir.
    using TAbrirDialogo = std::function<void(TTesteTecladoPaginas &, TDialogosRoteirizados &,
                                             const std::function<void(QWidget *)> &AConferir)>;
    static const QList<std::pair<const char *, TAbrirDialogo>> &DialogosDeAcesso();
};

const QList<std::pair<const char *, TTesteTecladoPaginas::TAbrirDialogo>> &
TTesteTecladoPaginas::DialogosDeAcesso()
{
    // A modal dialog AExecutar opens through the seam.
    const auto modal = [](std::function<void(QWidget *)> AExecutar) -> TAbrirDialogo {
        return [AExecutar](TTesteTecladoPaginas &ATeste, TDialogosRoteirizados &ADialogos,
                           const std::function<void(QWidget *)> &AConferir) {
            ADialogos.ResponderModal([&](QDialog *ADialogo) {
                AConferir(ADialogo);
                ADialogo->hide();
                return int(QDialog::Rejected);
            });
            AExecutar(ATeste.FJanela.get());
        };
    };
    static const QList<std::pair<const char *, TAbrirDialogo>> dialogos{
        {"identificação na plataforma",
         [](TTesteTecladoPaginas &ATeste, TDialogosRoteirizados &,
            const std::function<void(QWidget *)> &AConferir) {
             TDadosLocaisTeste dadosLocais;
             std::unique_ptr<TPlataformaIdentificacaoForm> form(
                 CriarFormulario<TPlataformaIdentificacaoForm>(ATeste.FJanela.get()));
             form->Configurar(QString::fromStdString(ATeste.FSimulador->Origem()));
             AConferir(form.get());
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
         }},
        {"cadastro de empresa na plataforma",
         [](TTesteTecladoPaginas &ATeste, TDialogosRoteirizados &,
            const std::function<void(QWidget *)> &AConferir) {
             TDadosLocaisTeste dadosLocais;
             QTemporaryDir pasta;
             std::unique_ptr<TPlataformaCadastroAssistenteForm> form(
                 CriarFormulario<TPlataformaCadastroAssistenteForm>(ATeste.FJanela.get()));
             form->Configurar(QString::fromStdString(ATeste.FSimulador->Origem()), pasta.path(), QString());
             AConferir(form.get());
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
         }},
        {"entrada", modal([](QWidget *) {
             std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
             ExecutarModal(login.get());
         })},
        {"bloqueio de tela", modal([](QWidget *) {
             bool encerrar = false;
             TBloqueioTelaForm::Executar(encerrar);
         })},
        {"alteração de senha", modal([](QWidget *APai) { TfrmAlterarSenha::AlterarSenhaSessaoAtual(APai); })},
        {"pesquisa de cidades", modal([](QWidget *APai) {
             TItemPesquisa item;
             TPesquisaForm::Execute(APai,
                                    std::make_shared<TCidadeFontePesquisa>(SessaoGerenciador()->ClienteHTTP(),
                                                                           SessaoContextoAutenticado()),
                                    TConfiguracaoPesquisa::Criar(u"Pesquisar cidades"_s, u"Código"_s,
                                                                 u"Cidade"_s, u"UF"_s, true, 800, 560),
                                    QString(), item);
         })},
    };
    return dialogos;
}

const QList<TTesteTecladoPaginas::TEstadosDialogo> &TTesteTecladoPaginas::EstadosDosDialogos()
{
    using T = TTesteTecladoPaginas;
    static const QList<TEstadosDialogo> estados{
        {"apresentação",
         [](T &ATeste) {
             TProdutoApresentacao apresentacao;
             apresentacao.Ativo = true;
             ATeste.ConferirDialogoItem<TProdutoApresentacaoForm>(
                 [&] {
                     TProdutoApresentacaoForm::Execute(ATeste.FJanela.get(), apresentacao, true, Unidades(),
                                                       u"Camiseta básica de algodão"_s);
                 },
                 "edtQuantidade");
         }},
        {"código",
         [](T &ATeste) {
             TProdutoCodigo codigo;
             codigo.Ativo = true;
             ATeste.ConferirDialogoItem<TProdutoCodigoForm>(
                 [&] { TProdutoCodigoForm::Execute(ATeste.FJanela.get(), codigo, true, u"Caixa com 12"_s); });
         }},
        {"preço",
         [](T &ATeste) {
             TProdutoPreco novo;
             ATeste.ConferirDialogoItem<TProdutoPrecoForm>([&] {
                 TProdutoPrecoForm::Execute(ATeste.FJanela.get(), novo, true, Tabelas(), D("10"),
                                            u"Caixa com 12"_s);
             });
             // Formed on a cost of 8 and reopened on 10: the suggestion and its button show.
             TProdutoPreco formado;
             formado.Id = 8;
             formado.IdTabelaPreco = 2;
             formado.PrecoVenda = D("10");
             formado.TipoFormacao = TipoFormacaoAcrescimo;
             formado.PercentualFormacao = D("25");
             formado.CustoApresentacaoFormacao = D("8");
             ATeste.ConduzirModal(
                 [&] {
                     TProdutoPrecoForm::Execute(ATeste.FJanela.get(), formado, false, Tabelas(), D("10"),
                                                u"Caixa com 12"_s);
                 },
                 [&](QDialog *ADialogo) {
                     QVERIFY(Controle<TBotao>(ADialogo, "btnAplicarSugestao")->isVisible());
                     ATeste.ConferirDisposicao(u"sugestão"_s, ADialogo, ClasseDe(ADialogo));
                 });
         }},
        {"opção de atributo",
         [](T &ATeste) {
             TProdutoAtributoOpcao opcao;
             opcao.Ativo = true;
             ATeste.ConferirDialogoItem<TProdutoAtributoOpcaoForm>(
                 [&] { TProdutoAtributoOpcaoForm::Execute(ATeste.FJanela.get(), opcao, true); });
         }},
        {"variações",
         [](T &ATeste) {
             ATeste.ConferirVazio<TProdutoVariacoesForm>();
             QList<TProdutoAtributo> atributos;
             for (const QString &nome : {u"Tamanho"_s, u"Cor predominante"_s, u"Estampa"_s, u"Tecido"_s,
                                         u"Comprimento da manga"_s, u"Gola"_s})
                 atributos.append(Atributo(int(atributos.size()) + 1, nome));
             TProdutoModeloGravacao modelo;
             ATeste.ConduzirModal(
                 [&] {
                     TProdutoVariacoesForm::Execute(ATeste.FJanela.get(), u"Camiseta básica de algodão"_s,
                                                    atributos, modelo);
                 },
                 [&](QDialog *ADialogo) {
                     auto *variacoes = static_cast<TProdutoVariacoesForm *>(ADialogo);
                     ATeste.ConferirDisposicao(u"aberto"_s, variacoes, ClasseDe(variacoes));
                     const auto adicionar = [variacoes](int AIndice) {
                         variacoes->lstAtributos->setCurrentRow(AIndice);
                         variacoes->AdicionarAtributo();
                     };
                     adicionar(0);
                     adicionar(1);
                     variacoes->GerarCombinacoes();
                     ATeste.ConferirDisposicao(u"matriz de dois atributos"_s, variacoes, ClasseDe(variacoes));
                     for (int i = 2; i < 5; ++i)
                         adicionar(i);
                     variacoes->GerarCombinacoes();
                     QCOMPARE(variacoes->Modelo().Atributos.size(), 5);
                     ATeste.ConferirDisposicao(u"cinco atributos"_s, variacoes, ClasseDe(variacoes));
                 });
         }},
        {"faixa de condição de pagamento",
         [](T &ATeste) {
             int dia = 0;
             ATeste.ConferirDialogoItem<TCondicaoPagamentoFaixaForm>(
                 [&] { TCondicaoPagamentoFaixaForm::Execute(ATeste.FJanela.get(), dia, {}); },
                 "edtDiaLimite");
         }},
        {"parcela",
         [](T &ATeste) {
             TCondicaoPagamentoParcela parcela;
             ATeste.ConferirDialogoItem<TCondicaoPagamentoParcelaForm>(
                 [&] {
                     TCondicaoPagamentoParcelaForm::Execute(ATeste.FJanela.get(), parcela, true, D("100"));
                 },
                 "edtPercentual");
         }},
        {"desconto por antecipação",
         [](T &ATeste) {
             TCondicaoPagamentoDescontoAntecipacao antecipacao;
             ATeste.ConferirDialogoItem<TCondicaoPagamentoAntecipacaoForm>([&] {
                 TCondicaoPagamentoAntecipacaoForm::Execute(ATeste.FJanela.get(), antecipacao, true);
             });
         }},
        {"endereço",
         [](T &ATeste) {
             TPessoaEndereco endereco;
             endereco.IdTipoEndereco = 1;
             endereco.TipoEndereco = u"Residencial"_s;
             endereco.Principal = true;
             endereco.Ativo = true;
             THTTP *http = SessaoGerenciador()->ClienteHTTP();
             ATeste.ConferirDialogoItem<TEnderecoForm>([&] {
                 TEnderecoForm::Execute(
                     ATeste.FJanela.get(), endereco, true, {{1, u"Residencial"_s}, {2, u"Comercial"_s}},
                     std::make_shared<TCidadeFontePesquisa>(http, SessaoContextoAutenticado()),
                     std::make_shared<TCEPAcessoRemoto>(http, SessaoContextoAutenticado()));
             });
         }},
        {"item de documento de estoque",
         [](T &ATeste) {
             TAjusteEstoqueItem novo;
             const TAjusteEstoqueAcessoRemoto ajuste(SessaoGerenciador()->ClienteHTTP(),
                                                     SessaoContextoAutenticado());
             ATeste.ConferirDialogoItem<TfrmAjusteEstoqueItem>(
                 [&] { TfrmAjusteEstoqueItem::Execute(ATeste.FJanela.get(), &ajuste, novo, true); });
             // Lots and serials shown, and refused: the serials fall short of the base quantity.
             TEstoqueInicialItem guardado = ItemEstoqueRastreado();
             const TEstoqueInicialAcessoRemoto inicial(SessaoGerenciador()->ClienteHTTP(),
                                                       SessaoContextoAutenticado());
             ATeste.ConduzirModal(
                 [&] { TEstoqueInicialItemForm::Execute(ATeste.FJanela.get(), &inicial, guardado, false); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); });
         }},
        {"item de venda",
         [](T &ATeste) {
             ATeste.ConferirDialogoItem<TVendaLinhaProdutoForm>(
                 [&] { ExecutarItemVenda(ATeste.FJanela.get(), true); });
             // A stored line, refused with its quantity emptied.
             ATeste.ConduzirModal(
                 [&] { ExecutarItemVenda(ATeste.FJanela.get(), false); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo, "edtQuantidade"); });
         }},
        {"item da venda",
         [](T &ATeste) {
             ATeste.ConferirDialogoItem<TVendaItemForm>(
                 [&] { ExecutarItemDaVenda(ATeste.FJanela.get(), true); });
             // A stored bonus line with its extra location and reason shown, refused with its quantity
             // emptied.
             ATeste.ConduzirModal(
                 [&] { ExecutarItemDaVenda(ATeste.FJanela.get(), false); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo, "edtQuantidade"); });
         }},
        {"item do orçamento",
         [](T &ATeste) {
             ATeste.ConferirDialogoItem<TVendaOrcamentoItemForm>(
                 [&] { ExecutarItemDoOrcamento(ATeste.FJanela.get(), true); });
             // A stored line, refused with its quantity emptied.
             ATeste.ConduzirModal(
                 [&] { ExecutarItemDoOrcamento(ATeste.FJanela.get(), false); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo, "edtQuantidade"); });
         }},
        {"item do pedido de venda",
         [](T &ATeste) {
             ATeste.ConferirDialogoItem<TVendaPedidoItemForm>(
                 [&] { ExecutarItemDoPedido(ATeste.FJanela.get(), true); });
             // A stored bonus line with its reason no longer offered, refused with its quantity emptied.
             ATeste.ConduzirModal(
                 [&] { ExecutarItemDoPedido(ATeste.FJanela.get(), false); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo, "edtQuantidade"); });
         }},
        {"encerramento do pedido de venda",
         [](T &ATeste) {
             // Finishing refused without a reason per line; reversal refused without its reason.
             ATeste.ConferirDialogoItem<TVendaPedidoEncerramentoForm>(
                 [&] { ExecutarEncerramentoDoPedido(ATeste.FJanela.get(), false); });
             // Every line given the longest reason.
             ATeste.ConduzirModal(
                 [&] { ExecutarEncerramentoDoPedido(ATeste.FJanela.get(), false); },
                 [&](QDialog *ADialogo) {
                     auto *motivo = Controle<TCampoLista>(ADialogo, "cmbMotivo");
                     int maisLongo = 0;
                     for (int i = 0; i < motivo->count(); ++i)
                         if (motivo->itemText(i).size() > motivo->itemText(maisLongo).size())
                             maisLongo = i;
                     motivo->setCurrentIndex(maisLongo);
                     QTest::mouseClick(Controle<TBotao>(ADialogo, "btnAplicarTodos"), Qt::LeftButton);
                     ATeste.ConferirDisposicao(u"motivos aplicados"_s, ADialogo, ClasseDe(ADialogo));
                 });
             ATeste.ConduzirModal([&] { ExecutarEncerramentoDoPedido(ATeste.FJanela.get(), true); },
                                  [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); });
         }},
        {"item do pedido de compra",
         [](T &ATeste) {
             TCompraPedidoItem item;
             const TCompraPedidoAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                 SessaoContextoAutenticado());
             ATeste.ConferirDialogoItem<TCompraPedidoItemForm>(
                 [&] { TCompraPedidoItemForm::Execute(ATeste.FJanela.get(), &api, item, true); });
             // A stored line of a product the list no longer offers, with a long name and a note, refused
             // with its quantity emptied.
             TCompraPedidoItem guardado{.Sequencia = 1,
                                        .IdProduto = 9999,
                                        .CodigoInterno = u"SKU-9999"_s,
                                        .DescricaoProduto =
                                            u"Açúcar cristal especial a granel, saco de 50 kg, safra 2026"_s,
                                        .IdProdutoApresentacao = 99990,
                                        .DescricaoApresentacao = u"Saco de 50 kg"_s,
                                        .SiglaUnidadeMedida = u"SC"_s,
                                        .FatorConversao = D("50"),
                                        .QuantidadeApresentacao = D("12"),
                                        .QuantidadeBase = D("600"),
                                        .QuantidadeBaseRecebida = D("0"),
                                        .PrecoUnitario = D("187.5"),
                                        .ValorTotal = D("2250"),
                                        .PrevistoPara = QDate(2027, 3, 10),
                                        .Observacao = u"Entregar na doca 2"_s,
                                        .SiglaUnidadeBase = u"KG"_s};
             ATeste.ConduzirModal(
                 [&] { TCompraPedidoItemForm::Execute(ATeste.FJanela.get(), &api, guardado, false); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo, "edtQuantidade"); });
         }},
        {"parcela prevista",
         [](T &ATeste) {
             TCompraPedidoParcela parcela;
             ATeste.ConferirDialogoItem<TCompraPedidoParcelaForm>(
                 [&] { TCompraPedidoParcelaForm::Execute(ATeste.FJanela.get(), parcela, true); });
         }},
        {"parcela do documento",
         [](T &ATeste) {
             TCompraDocumentoGravacaoParcela parcela;
             ATeste.ConferirDialogoItem<TfrmCompraEntradaParcela>(
                 [&] { TfrmCompraEntradaParcela::Execute(ATeste.FJanela.get(), parcela, true); });
         }},
        {"linha da entrada",
         [](T &ATeste) {
             ATeste.ConferirDialogoItem<TfrmCompraEntradaItem>(
                 [&] { ExecutarLinhaDaEntrada(ATeste.FJanela.get(), false); });
             // A stored traced line: its item tab, then refused on its lots and serials, that tab shown.
             ATeste.ConduzirModal([&] { ExecutarLinhaDaEntrada(ATeste.FJanela.get(), true); },
                                  [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); });
         }},
        {"divergência com a nota",
         [](T &ATeste) {
             ATeste.ConferirVazio<TfrmCompraEntradaDivergencia>();
             // More rows than the grid shows at once, and both halves of the totals sentence.
             ATeste.ConduzirModal([&] { ExecutarDivergenciaDaEntrada(ATeste.FJanela.get(), 9); },
                                  [&](QDialog *ADialogo) {
                                      ATeste.ConferirDisposicao(u"aberto"_s, ADialogo, ClasseDe(ADialogo));
                                  });
         }},
        {"acerto com o fornecedor",
         [](T &ATeste) {
             // Refused: no motive chosen yet.
             ATeste.ConferirDialogoItem<TfrmCompraDivergenciaResolucao>(
                 [&] { ExecutarAcertoDivergencia(ATeste.FJanela.get()); });
             // Each motive a shortage and a surplus offer, chosen: its help reads whole under it.
             for (const QString &tipo : {u"F"_s, u"S"_s})
                 ATeste.ConduzirModal([&] { ExecutarAcertoDivergencia(ATeste.FJanela.get(), tipo); },
                                      [&](QDialog *ADialogo) {
                                          auto *motivo = Controle<TCampoLista>(ADialogo, "cmbMotivo");
                                          for (int i = 0; i < motivo->count(); ++i) {
                                              motivo->setCurrentIndex(i);
                                              ATeste.ConferirDisposicao(u"motivo "_s + motivo->itemText(i),
                                                                        ADialogo, ClasseDe(ADialogo));
                                          }
                                      });
         }},
        {"conferência da entrada",
         [](T &ATeste) {
             // Refused on the counts not typed; blind, with more lines than the grid shows at once.
             ATeste.ConferirDialogoItem<TfrmCompraConferencia>(
                 [&] { ExecutarConferenciaDaEntrada(ATeste.FJanela.get(), false, 3); });
             ATeste.ConduzirModal([&] { ExecutarConferenciaDaEntrada(ATeste.FJanela.get(), true, 12); },
                                  [&](QDialog *ADialogo) {
                                      ATeste.ConferirDisposicao(u"às cegas"_s, ADialogo, ClasseDe(ADialogo));
                                  });
         }},
        {"lotes e séries do que foi contado",
         [](T &ATeste) {
             // Refused: no serial typed; then serials only.
             ATeste.ConferirDialogoItem<TfrmCompraConferenciaRastreio>(
                 [&] { ExecutarRastreioDaConferencia(ATeste.FJanela.get(), true); });
             ATeste.ConduzirModal([&] { ExecutarRastreioDaConferencia(ATeste.FJanela.get(), false); },
                                  [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); });
         }},
        {"parcela da venda",
         [](T &ATeste) {
             ATeste.ConferirDialogoItem<TVendaParcelaForm>(
                 [&] { ExecutarParcelaDaVenda(ATeste.FJanela.get(), true); }, "edtValor");
         }},
        {"lotes e séries do item da venda",
         [](T &ATeste) {
             // Lots without a suggestion and serial numbers not read yet: both refused on Confirmar.
             ATeste.ConferirDialogoItem<TVendaRastreioForm>(
                 [&] { ExecutarRastreioDaVenda(ATeste.FJanela.get(), false); });
             ATeste.ConduzirModal([&] { ExecutarRastreioDaVenda(ATeste.FJanela.get(), true); },
                                  [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); });
         }},
        {"finalização da venda",
         [](T &ATeste) {
             // Refused: the serial line is not read.
             ATeste.ConferirDialogoItem<TVendaFinalizacaoForm>(
                 [&] { ExecutarFinalizacaoDaVenda(ATeste.FJanela.get(), true); });
             // Without traced lines, refused on a sum one cent short.
             ATeste.ConduzirModal([&] { ExecutarFinalizacaoDaVenda(ATeste.FJanela.get(), false); },
                                  [&](QDialog *ADialogo) {
                                      auto *dialogo = static_cast<TVendaFinalizacaoForm *>(ADialogo);
                                      dialogo->MostrarPreparacao([] {
                                          TVendaPreparacaoFinalizacao preparacao =
                                              PreparacaoFinalizacao(false);
                                          preparacao.TotalVenda =
                                              TNumeroDecimal::DeTextoInvariante(u"12345.68"_s);
                                          return preparacao;
                                      }());
                                      ATeste.ConferirAbertoERecusado(ADialogo);
                                  });
         }},
        {"contato",
         [](T &ATeste) {
             TPessoaContato contato;
             contato.IdTipoContato = 7;
             contato.Tipo = u"Financeiro"_s;
             contato.Principal = true;
             contato.Ativo = true;
             ATeste.ConferirDialogoItem<TContatoForm>([&] {
                 TContatoForm::Execute(ATeste.FJanela.get(), contato, true,
                                       {{7, u"Financeiro"_s}, {8, u"Compras"_s}});
             });
         }},
        {"identificação na plataforma",
         [](T &ATeste) {
             TDadosLocaisTeste dadosLocais;
             std::unique_ptr<TPlataformaIdentificacaoForm> form(
                 CriarFormulario<TPlataformaIdentificacaoForm>(ATeste.FJanela.get()));
             form->Configurar(QString::fromStdString(ATeste.FSimulador->Origem()));
             form->show();
             const QString onde = ClasseDe(form.get());
             const auto clicar = [&form](const char *ABotao) {
                 QTest::mouseClick(Controle<TBotao>(form.get(), ABotao), Qt::LeftButton);
                 QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
             };
             ATeste.ConferirDisposicao(u"e-mail"_s, form.get(), onde);
             clicar("btnRegistrar");
             ATeste.ConferirDisposicao(u"e-mail recusado"_s, form.get(), onde);
             Controle<QLineEdit>(form.get(), "edtEmail")
                 ->setText(QString::fromStdString(EmailDemonstracaoPlataforma));
             clicar("btnRegistrar");
             QTRY_COMPARE_WITH_TIMEOUT(form->Estado(), aifAguardandoCodigo, CEsperaMs);
             QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
             ATeste.ConferirDisposicao(u"código enviado"_s, form.get(), onde);
             clicar("btnConfirmar");
             ATeste.ConferirDisposicao(u"código recusado"_s, form.get(), onde);
             // A code the platform refuses: its message and the support line.
             const QString codigo = ATeste.CodigoEnviado(EmailDemonstracaoPlataforma);
             Controle<QLineEdit>(form.get(), "edtCodigo")
                 ->setText(codigo == u"000000"_s ? u"111111"_s : u"000000"_s);
             clicar("btnConfirmar");
             QTRY_VERIFY_WITH_TIMEOUT(
                 Controle<QLabel>(form.get(), "lblStatus")->text().contains(u"Código de suporte"_s),
                 CEsperaMs);
             ATeste.ConferirDisposicao(u"código errado"_s, form.get(), onde);
             clicar("btnEnviar");
             Controle<QLineEdit>(form.get(), "edtCodigo")
                 ->setText(ATeste.CodigoEnviado(EmailDemonstracaoPlataforma));
             clicar("btnConfirmar");
             QTRY_COMPARE_WITH_TIMEOUT(form->Estado(), aifIdentificado, CEsperaMs);
             QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
             ATeste.ConferirDisposicao(u"conexões"_s, form.get(), onde);
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
             // The platform out of reach: the failure with its support line, and the retry offered.
             form.reset(CriarFormulario<TPlataformaIdentificacaoForm>(ATeste.FJanela.get()));
             form->Configurar(u"http://127.0.0.1:1"_s);
             form->show();
             Controle<QLineEdit>(form.get(), "edtEmail")
                 ->setText(QString::fromStdString(EmailDemonstracaoPlataforma));
             clicar("btnRegistrar");
             ATeste.ConferirDisposicao(u"plataforma fora do ar"_s, form.get(), onde);
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
         }},
        {"cadastro de empresa na plataforma",
         [](T &ATeste) {
             TDadosLocaisTeste dadosLocais;
             QTemporaryDir pasta;
             const QString origem = QString::fromStdString(ATeste.FSimulador->Origem());
             std::unique_ptr<TPlataformaCadastroAssistenteForm> form(
                 CriarFormulario<TPlataformaCadastroAssistenteForm>(ATeste.FJanela.get()));
             form->Configurar(origem, pasta.path(), QString());
             form->show();
             const QString onde = ClasseDe(form.get());
             const auto avancar = [&form] {
                 QTest::mouseClick(Controle<TBotao>(form.get(), "btnAvancar"), Qt::LeftButton);
                 QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
             };
             const auto digitar = [&form](const char *ACampo, const QString &ATexto) {
                 Controle<QLineEdit>(form.get(), ACampo)->setText(ATexto);
             };
             ATeste.ConferirDisposicao(u"e-mail"_s, form.get(), onde);
             avancar();
             ATeste.ConferirDisposicao(u"e-mail recusado"_s, form.get(), onde);
             digitar("edtEmail", u"bia@exemplo.com.br"_s);
             avancar();
             QTRY_COMPARE_WITH_TIMEOUT(form->Etapa(), 2, CEsperaMs);
             ATeste.ConferirDisposicao(u"código"_s, form.get(), onde);
             avancar();
             ATeste.ConferirDisposicao(u"código recusado"_s, form.get(), onde);
             digitar("edtCodigo", ATeste.CodigoEnviado("bia@exemplo.com.br"));
             avancar();
             QTRY_COMPARE_WITH_TIMEOUT(form->Etapa(), 3, CEsperaMs);
             ATeste.ConferirDisposicao(u"empresa"_s, form.get(), onde);
             avancar();
             ATeste.ConferirDisposicao(u"empresa recusada"_s, form.get(), onde);
             digitar("edtEmpresa", u"Loja da Bia"_s);
             digitar("edtResponsavel", u"Bia"_s);
             digitar("edtLogin", u"admin"_s);
             digitar("edtSenha", u"senha-muito-longa"_s);
             digitar("edtConfirmarSenha", u"senha-muito-longa"_s);
             avancar();
             QTRY_COMPARE_WITH_TIMEOUT(form->Etapa(), 4, CEsperaMs);
             ATeste.ConferirDisposicao(u"revisão"_s, form.get(), onde);
             avancar();
             QTRY_COMPARE_WITH_TIMEOUT(form->Etapa(), 5, CEsperaMs);
             QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
             ATeste.ConferirDisposicao(u"preparando"_s, form.get(), onde);
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
             // The request kept on disk is offered to resume.
             form.reset(CriarFormulario<TPlataformaCadastroAssistenteForm>(ATeste.FJanela.get()));
             form->Configurar(origem, pasta.path(), QString());
             form->show();
             auto *pedidos = Controle<QComboBox>(form.get(), "cmbPedido");
             QVERIFY(pedidos->isVisible());
             ATeste.ConferirDisposicao(u"cadastros guardados"_s, form.get(), onde);
             pedidos->setCurrentIndex(1);
             ATeste.ConferirDisposicao(u"cadastro a retomar"_s, form.get(), onde);
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
         }},
        {"entrada",
         [](T &ATeste) {
             std::unique_ptr<TfrmLoginForm> login(CriarFormulario<TfrmLoginForm>());
             ATeste.ConduzirModal(
                 [&] { ExecutarModal(login.get()); },
                 [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo, "edtLogin"); });
         }},
        {"empresa e unidade",
         [](T &ATeste) {
             ATeste.ConduzirModal([] { TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso(); },
                                  [&](QDialog *ADialogo) {
                                      ATeste.ConferirDisposicao(u"aberto"_s, ADialogo, ClasseDe(ADialogo));
                                  });
         }},
        {"bloqueio de tela",
         [](T &ATeste) {
             bool encerrar = false;
             const auto conduzir = [&ATeste](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); };
             ATeste.ConduzirModal([&] { TBloqueioTelaForm::Executar(encerrar); }, conduzir);
             ATeste.ConduzirModal([&] { TBloqueioTelaForm::ExecutarReautenticacao(encerrar); }, conduzir);
         }},
        {"alteração de senha",
         [](T &ATeste) {
             ATeste.ConduzirModal([&] { TfrmAlterarSenha::AlterarSenhaSessaoAtual(ATeste.FJanela.get()); },
                                  [&](QDialog *ADialogo) { ATeste.ConferirAbertoERecusado(ADialogo); });
             // The first access's mode, as the login opens it.
             ATeste.ConferirVazio<TfrmAlterarSenha>();
         }},
        {"atualizações",
         [](T &ATeste) {
             TRaizDadosComuns raiz;
             Criar(raiz.Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/politica.ini"_s),
                   "[ATUALIZACAO]\r\nCANAL=estavel\r\n");
             QTemporaryDir pasta;
             TServidorAtualizacoesSimulador servidor(TOpcoesServidorAtualizacoes{
                 "0.2.0", 3, pasta.filePath(u"atualizacoes"_s).toStdString(), {}});
             servidor.Iniciar();
             DefinirAutoridadeTransferenciasAtualizacao(
                 QDir(pasta.filePath(u"atualizacoes"_s))
                     .filePath(QLatin1String(CArquivoAutoridadeAtualizacoes)));
             TAtualizacaoFormAmbiente ambiente;
             ambiente.OrigemDownloads = QString::fromStdString(servidor.Origem());
             ambiente.PastaAplicativo = pasta.path();
             std::unique_ptr<TAtualizacaoForm> form(CriarFormulario<TAtualizacaoForm>(
                 ATeste.FJanela.get(), u"quelvora-erp-desktop"_s, u"Quelvora ERP"_s, u"Quelvora.ERP"_s,
                 u"Quelvora.ERP.Atualizador"_s, u"0.2.0"_s, u"v1"_s, 3, ambiente));
             form->show();
             QTRY_VERIFY_WITH_TIMEOUT(
                 Controle<QLabel>(form.get(), "lblStatus")->text().startsWith(u"Nova versão disponível"_s),
                 CEsperaMs);
             ATeste.ConferirDisposicao(u"nova versão"_s, form.get(), ClasseDe(form.get()));
             // A failure's sentence runs over two lines of the status.
             QVERIFY(
                 QFile::remove(raiz.Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/politica.ini"_s)));
             QTest::mouseClick(Controle<QPushButton>(form.get(), "btnConsultar"), Qt::LeftButton);
             QVERIFY(Controle<QLabel>(form.get(), "lblStatus")->text().startsWith(u"Não foi possível"_s));
             ATeste.ConferirDisposicao(u"falha"_s, form.get(), ClasseDe(form.get()));
             form.reset();
             QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
             DefinirAutoridadeTransferenciasAtualizacao(QString());
         }},
        // The line dialogs' product pickers, as the sale's and the stock documents' open them.
        {"pesquisa de produtos da venda",
         [](T &ATeste) {
             const TVendaSimulada venda(false);
             TItemPesquisa item;
             ATeste.ConduzirModal(
                 [&] {
                     TPesquisaForm::Execute(
                         ATeste.FJanela.get(), venda.Fonte,
                         TConfiguracaoPesquisa::CriarComColunas(
                             u"Pesquisar produtos"_s, u"produto"_s,
                             {TColunaPesquisa::Criar(u"descricao"_s, u"Produto"_s, 440),
                              TColunaPesquisa::Criar(u"apresentacoes"_s, u"Apresentações"_s, 140, apCentro),
                              TColunaPesquisa::Criar(u"disponivel"_s, u"Disponível"_s, 140, apDireita)},
                             true, 50, 1000, 620),
                         QString(), item);
                 },
                 [&](QDialog *ADialogo) {
                     ATeste.ConferirDisposicao(u"resultados"_s, ADialogo, ClasseDe(ADialogo));
                 });
         }},
        {"pesquisa de produtos do estoque",
         [](T &ATeste) {
             const TAjusteEstoqueAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                  SessaoContextoAutenticado());
             TItemPesquisa item;
             ATeste.ConduzirModal(
                 [&] {
                     TPesquisaForm::Execute(
                         ATeste.FJanela.get(), std::make_shared<TDocumentoEstoqueProdutoFontePesquisa>(&api),
                         TConfiguracaoPesquisa::Criar(u"Pesquisar produtos"_s, u"ID"_s, u"Produto"_s,
                                                      QString(), true, 800, 560),
                         QString(), item);
                 },
                 [&](QDialog *ADialogo) {
                     ATeste.ConferirDisposicao(u"resultados"_s, ADialogo, ClasseDe(ADialogo));
                 });
         }},
        {"pesquisa de colaboradores",
         [](T &ATeste) {
             TItemPesquisa item;
             ATeste.ConduzirModal(
                 [&] {
                     TPesquisaForm::Execute(
                         ATeste.FJanela.get(),
                         std::make_shared<TPessoaFontePesquisa>(SessaoGerenciador()->ClienteHTTP(),
                                                                SessaoContextoAutenticado(),
                                                                u"/usuarios/opcoes-colaboradores"_s, true),
                         CriarConfiguracaoPesquisaPessoa(u"Pesquisar colaboradores"_s, u"Colaborador"_s, 1100,
                                                         620, 50),
                         QString(), item);
                 },
                 [&](QDialog *ADialogo) {
                     ATeste.ConferirDisposicao(u"resultados"_s, ADialogo, ClasseDe(ADialogo));
                 });
         }},
        {"pesquisa de cidades",
         [](T &ATeste) {
             TItemPesquisa item;
             ATeste.ConduzirModal(
                 [&] {
                     TPesquisaForm::Execute(
                         ATeste.FJanela.get(),
                         std::make_shared<TCidadeFontePesquisa>(SessaoGerenciador()->ClienteHTTP(),
                                                                SessaoContextoAutenticado()),
                         TConfiguracaoPesquisa::Criar(u"Pesquisar cidades"_s, u"Código"_s, u"Cidade"_s,
                                                      u"UF"_s, true, 800, 560),
                         QString(), item);
                 },
                 [&](QDialog *ADialogo) {
                     ATeste.ConferirDisposicao(u"resultados"_s, ADialogo, ClasseDe(ADialogo));
                 });
         }},
        {"motivo pedido",
         [](T &ATeste) {
             // The longest question a reason is asked with, a reason typed: the line takes the keys.
             QString motivo;
             ATeste.ConduzirModal(
                 [&] {
                     PedirTexto(ATeste.FJanela.get(), u"Finalizar pedido"_s,
                                u"Ainda há quantidade não recebida. Informe o motivo:"_s, motivo);
                 },
                 [&](QDialog *ADialogo) {
                     QApplication::setActiveWindow(ADialogo);
                     QVERIFY(QTest::qWaitForWindowActive(ADialogo));
                     auto *linha = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                     QVERIFY2(linha && ADialogo->isAncestorOf(linha), qPrintable(Descrever(Foco())));
                     QTest::keyClicks(linha, u"Fornecedor encerrou a linha"_s);
                     QCOMPARE(static_cast<QInputDialog *>(ADialogo)->textValue(),
                              u"Fornecedor encerrou a linha"_s);
                     ATeste.ConferirDisposicao(u"digitado"_s, ADialogo, u"PedirTexto"_s);
                 });
         }},
    };
    return estados;
}

namespace {

// Confirmar refused by a raised message throws from a click through Qt's own frames on purpose, and only a
// leak check with full stacks tells the few Qt objects that leaves behind (tests/lsan.supp); full stacks make
// every allocation several times slower. The dialogs in their states are those clicks, so they run in a test
// of their own, tst_teclado_dialogos, the only one of the two that pays for full stacks.
int ExecutarTecladoPaginas(int argc, char **argv, bool ASoDialogos)
{
    UsarTelaDeProjeto();
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteTecladoPaginas teste(ASoDialogos);
    QTEST_SET_MAIN_SOURCE_PATH
    QStringList argumentos = QCoreApplication::arguments();
    // Named functions of their own (a developer's run) go as given.
    if (ASoDialogos &&
        std::none_of(argumentos.cbegin() + 1, argumentos.cend(), [](const QString &AArgumento) {
            return !AArgumento.startsWith(u'-') && !AArgumento.contains(u'.') && !AArgumento.contains(u'/');
        }))
        argumentos << u"dialogoEmCadaEstado"_s << u"defeitosConhecidosAindaPresentes"_s;
    return QTest::qExec(&teste, argumentos);
}

} // namespace

QUELVORA_PRINCIPAL_DE_TESTE(tst_teclado_paginas)
{
    return ExecutarTecladoPaginas(argc, argv, false);
}

QUELVORA_PRINCIPAL_DE_TESTE(tst_teclado_dialogos)
{
    return ExecutarTecladoPaginas(argc, argv, true);
}

} // namespace tst_teclado_paginas

#include "tst_teclado_paginas.moc"
