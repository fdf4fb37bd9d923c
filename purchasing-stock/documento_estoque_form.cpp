/*
 * One page for both stock document families, steered by the definition it is given: a search list,
 * a general section, a grid of lines and the action that finishes a document. The constructor only
 * hands texts, statuses and result columns to the base; CriarControles makes the widgets and
 * FItens, which the later steps rely on. A record comes from the client through MostrarRegistro
 * into the editors, and GravarRegistro checks them and sends them back with the version that was
 * read. FItens owns the lines while they are edited, and its callbacks ask the page whether
 * editing is allowed and whether a product repeats. The two classes at the end merely choose the
 * definition.
 */
#include "purchasing-stock/documento_estoque_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "purchasing-stock/documento_estoque_item_form.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The typing limit of the memo, the same for the justification and the observation.
constexpr int LimiteTexto = 250;
constexpr int AlturaSecaoItensEstoque = 260;

// The codes here are the ones the search filter sends and the finish action tests, so a change to
// "P" or "F" must be made in all those places.
TSituacoesDocumento SituacoesEstoque()
{
    TSituacoesDocumento situacoes;
    situacoes.Conhecidas = {
        {u"P"_s, u"Pendente"_s, stAlerta, u"Rascunho pendente, ainda sem efeito no saldo."_s, true, true, 15,
         16},
        {u"F"_s, u"Finalizado"_s, stInformacao, u"Documento finalizado e imutável."_s, false, false, 13, 14}};
    // Whatever else the server may answer is shown as finished: nothing more can be done to it here.
    situacoes.Outra = situacoes.Conhecidas.at(1);
    // The copy would otherwise still carry "F"; without a code, the fallback is not tied to one
    // known status.
    situacoes.Outra.Codigo.clear();
    return situacoes;
}

QString TextoQuantidade(const TDocumentoEstoqueItem &AItem)
{
    return AItem.QuantidadeApresentacao.ParaTextoFormatado(FormatSettings());
}

// A line without a cost gives an empty cell, so that it is not mistaken for a cost of zero.
QString TextoCusto(const TDocumentoEstoqueItem &AItem)
{
    return AItem.CustoApresentacao.TemValor()
               ? AItem.CustoApresentacao.Valor().ParaTextoFormatado(8, FormatSettings())
               : QString();
}

} // namespace

// No widget exists yet at this point, so only data may be set here. The context is moved into the
// client and must not be used in the body.
TDocumentoEstoqueForm::TDocumentoEstoqueForm(QWidget *AOwner, THTTP *AHTTP,
                                             std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                             const TDefinicaoDocumentoEstoque &ADefinicao)
    : TfrmDocumento(AOwner)
    , FDefinicao(ADefinicao)
    , FAPI(AHTTP, std::move(AContexto), ADefinicao.Acesso)
{
    const TDefinicaoDocumentoEstoquePagina &p = FDefinicao.Pagina;
    setWindowTitle(p.Titulo);
    FTamanhoPagina = 50;
    TTextosCadastro textos;
    textos.SelecioneRegistro = p.SelecioneDocumento;
    textos.NaoEmEdicao = p.NaoEmEdicao;
    textos.Excluido = p.Excluido;
    textos.Carregados = p.StatusCarregados;
    textos.NenhumEncontrado = p.StatusNenhum;
    textos.NenhumSelecionado = p.NenhumSelecionado;
    textos.NomeRegistros = p.NomeRegistros;
    DefinirTextos(textos);
    DefinirTextosDocumento(
        {p.Identificacao, p.FinalizadoSomenteConsulta, p.FinalizadoNaoExclui, p.PerguntaExclusao});
    DefinirSituacoes(SituacoesEstoque());
    using C = TColunaCadastro<TDocumentoEstoqueItemListagem>;
    // Counting from zero, the family's text is column 5, and its heading is the one heading here
    // that the definition supplies.
    DefinirColunas(
        {C{{u"Número"_s, 90, TTipoColunaCadastro::Codigo},
           [](const TDocumentoEstoqueItemListagem &ALinha) { return QString::number(ALinha.Numero); },
           {}},
         C::DataHoraDe(u"Data e hora"_s, 145,
                       [](const TDocumentoEstoqueItemListagem &ALinha) { return ALinha.OcorridoEmUtc; }),
         C{{u"Local"_s, 230, TTipoColunaCadastro::Texto},
           [](const TDocumentoEstoqueItemListagem &ALinha) {
               return ALinha.CodigoLocalEstoque + u" - "_s + ALinha.DescricaoLocalEstoque;
           },
           {}}
             .ComoNome(),
         ColunaSituacao(u"Situação"_s, 110),
         C::ADireita(u"Itens"_s, 70,
                     [](const TDocumentoEstoqueItemListagem &ALinha) {
                         return QString::number(ALinha.QuantidadeItens);
                     }),
         C::TextoDe(p.ColunaTexto, 390, &TDocumentoEstoqueItemListagem::Texto)},
        5);
}

TDocumentoEstoqueForm::~TDocumentoEstoqueForm() = default;

// Works from the definition alone, so a page can be described before it is created. "FINALIZAR" is
// declared as an additional right because the finish action asks for it by that same name.
TDescritorPagina TDocumentoEstoqueForm::DescritorDaFamilia(const TDefinicaoDocumentoEstoque &ADefinicao)
{
    TDescritorPagina descritor{ADefinicao.Pagina.CodigoMenu, ADefinicao.Pagina.Titulo,
                               ADefinicao.Pagina.Entidade};
    descritor.DireitosAdicionais = {u"FINALIZAR"_s};
    return descritor;
}

// Gives the live list, not a copy, and needs FItens, so it may be called only after
// CriarControles.
const QList<TDocumentoEstoqueItem> &TDocumentoEstoqueForm::Itens() const
{
    return FItens->Lista().Itens();
}

// The order matters: the base's controls come first, the sections before the widgets placed in
// them, and the lines section before FItens, which is built on it.
void TDocumentoEstoqueForm::CriarControles()
{
    TfrmDocumento::CriarControles();
    const TDefinicaoDocumentoEstoquePagina &p = FDefinicao.Pagina;
    // The order of the three captions is a contract with ListarRegistros, which turns the chosen
    // index into a code: 0 is all, 1 is "P", 2 is "F".
    CriarFiltrosCadastro(
        p.RotuloPesquisa,
        u"Pressione F5 para pesquisar. Pendentes podem ser alterados; finalizados são imutáveis."_s, 0, true,
        {u"Todas"_s, u"Pendentes"_s, u"Finalizados"_s});

    // The higher section makes room for the memo, which starts at 100 and is 68 high, ending at
    // 168. Without it the fields end at 32 + 36 = 68.
    FSecaoDadosGerais =
        CriarSecaoEdicao(u"SecaoDadosGerais"_s, p.TituloDadosGerais, p.TextoNaSecaoGeral ? 176 : 84);
    TPainelSuperficie *conteudo = FSecaoDadosGerais.Conteudo;
    // On the ruler: the date over three columns, the time over two, the location over the other seven.
    lblData = Nomeado(new QLabel(u"Data e hora"_s, conteudo), "lblData");
    // The date label spans both fields: 24 + 319 = 343, the same edge as the time's 230 + 113. The
    // gaps are 24 wide, and the location ends at 367 + 457 = 824, like the memo at 24 + 800.
    lblData->setGeometry(24, 8, 319, 20);
    dtpData = Nomeado(new TCampoData(conteudo), "dtpData");
    dtpData->setGeometry(24, 32, 182, 36);
    dtpHora = Nomeado(new TCampoHora(u"HH:mm"_s, conteudo), "dtpHora");
    dtpHora->setGeometry(230, 32, 113, 36);
    lblLocal = Nomeado(new QLabel(u"Local de estoque"_s, conteudo), "lblLocal");
    lblLocal->setGeometry(367, 8, 457, 20);
    cmbLocal = Nomeado(new TCampoLista(conteudo), "cmbLocal");
    cmbLocal->setGeometry(367, 32, 457, 36);

    // The memo is made in one of two places, here or in the observation section below, and its
    // object name follows the family. The rest of the form uses memTexto without asking which.
    const char *nomeTexto = p.TextoNaSecaoGeral ? "memJustificativa" : "memObservacao";
    if (p.TextoNaSecaoGeral) {
        lblTexto = Nomeado(new QLabel(p.RotuloTexto, conteudo), "lblJustificativa");
        lblTexto->setGeometry(24, 76, 400, 20);
        memTexto = Nomeado(new TCampoTextoLongo(conteudo), nomeTexto);
        memTexto->setGeometry(24, 100, 800, 68);
    }

    using I = TColunaCadastro<TDocumentoEstoqueItem>;
    // One column list feeds both the section's grid and the definition of FItens, so headings and
    // cell texts cannot drift apart.
    QList<I> colunas{I{ColunaGradeValor(u"ID"_s, 75),
                       [](const TDocumentoEstoqueItem &AItem) { return QString::number(AItem.IdProduto); },
                       {}},
                     I::TextoDe(u"Produto"_s, 330, &TDocumentoEstoqueItem::DescricaoProduto)};
    // Either the SKU comes in here or the cost at the end, so both families have six columns. The
    // product stays at index 1 in both, which is why 1 can be fixed as the main column below.
    if (!p.ColunaCusto)
        colunas.append(I::TextoDe(u"SKU"_s, 150, &TDocumentoEstoqueItem::CodigoInterno).ComoValor());
    colunas.append({I::TextoDe(u"Apresentação"_s, 220, &TDocumentoEstoqueItem::DescricaoApresentacao),
                    I::TextoDe(u"Unidade"_s, 75, &TDocumentoEstoqueItem::SiglaUnidadeMedida).ComoValor(),
                    I::ADireita(u"Quantidade"_s, 135, TextoQuantidade)});
    if (p.ColunaCusto)
        colunas.append(I::ADireita(u"Custo"_s, 150, TextoCusto));
    const QList<TColunaGradeCadastro> grade = GradeDasColunas(colunas);

    const TSecaoItensDocumento secaoItens = CriarSecaoItensDocumento(
        p.TituloItens, AlturaSecaoItensEstoque, grade, 1,
        {u"Adicionar produto"_s, u"Alterar produto selecionado"_s, u"Remover produto selecionado"_s},
        "lblSecaoItensAjuda");
    FSecaoItens = secaoItens.Linhas;
    lblSecaoItensAjuda = secaoItens.Ajuda;

    TDefinicaoGradeFilhos<TDocumentoEstoqueItem> definicao;
    definicao.Colunas = colunas;
    definicao.ColunaPrincipal = 1;
    definicao.Textos.ResumoNenhum = u"Nenhum produto informado"_s;
    definicao.Textos.ResumoUm = u"1 produto informado"_s;
    definicao.Textos.ResumoVarios = u"%d produtos informados"_s;
    definicao.Textos.SemSelecao = p.SelecioneItem;
    definicao.Textos.PerguntaRemocao = u"Deseja remover o item selecionado?"_s;
    definicao.Recusa = TRecusaListaFilhos::OperacaoInvalida;
    // Asked anew each time rather than stored, because the answer changes as the page enters and
    // leaves editing.
    definicao.Editavel = [this] { return Editando() && !SomenteLeitura(); };
    // The dialog receives the line by reference and shares the page's client, so its product
    // search runs in the same session.
    definicao.Editar = [this](TDocumentoEstoqueItem &AItem, bool ANovo) {
        return TDocumentoEstoqueItemForm::Execute(this, &FAPI, FDefinicao.Item, AItem, ANovo);
    };
    definicao.ConferirGravacao = [this](const TDocumentoEstoqueItem &AItem, int AIndice) {
        if (FItens->Lista().ExisteOutro(
                [&AItem](const TDocumentoEstoqueItem &AOutro) { return AOutro.IdProduto == AItem.IdProduto; },
                AIndice))
            throw EInvalidOperation(FDefinicao.Pagina.ProdutoRepetido);
    };
    definicao.AoSelecionar = [this](int) { AtualizarResumoItens(); };
    // The definition is moved away here, so every callback and text must be set before this
    // statement.
    FItens = std::make_unique<TGradeFilhos<TDocumentoEstoqueItem>>(
        FSecaoItens, TEstadosFilho<TDocumentoEstoqueItem>::SemEstadoProprio(), std::move(definicao));

    if (!p.TextoNaSecaoGeral) {
        FSecaoObservacao = CriarSecaoEdicao(u"SecaoObservacao"_s, p.RotuloTexto, 120);
        auto *layout = new QVBoxLayout(FSecaoObservacao.Conteudo);
        layout->setContentsMargins(16, 8, 16, 8);
        memTexto = Nomeado(new TCampoTextoLongo(FSecaoObservacao.Conteudo), nomeTexto);
        layout->addWidget(memTexto);
        // Only this layout has a summary to keep up to date. Until AoCriar has made the section
        // collapsible, the handler returns without doing anything.
        connect(memTexto, &QPlainTextEdit::textChanged, this, [this] { AtualizarResumoObservacao(); });
    }
    // Placed after both branches, since only now does memTexto exist in either family.
    memTexto->DefinirLimiteDigitacao(LimiteTexto);
    memTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The action is tied to status "P" and the "FINALIZAR" right, and the click handler tests both
    // again before it acts.
    btnAcaoDocumento = DeclararAcao({"btnAcaoDocumento",
                                     u"Finalizar"_s,
                                     u"Finaliza o documento e atualiza o saldo de estoque."_s,
                                     {u"P"_s},
                                     {u"P"_s},
                                     u"FINALIZAR"_s,
                                     [this] { btnAcaoDocumentoClick(); }});
    btnImprimir = DeclararAcao({"btnImprimir",
                                u"Imprimir"_s,
                                u"A emissão do documento será ligada a esta ação."_s,
                                {u"F"_s},
                                {},
                                QString(),
                                {}});
    DefinirCampoInicial(cmbLocal);
}

// The rulers and the collapsible section work on what CriarControles made. The summary is written
// last because it needs the collapsible section to exist.
void TDocumentoEstoqueForm::AoCriar()
{
    TfrmDocumento::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDadosGerais.Conteudo);
    if (!FDefinicao.Pagina.TextoNaSecaoGeral)
        FSecaoObservacaoRecolhivel =
            TornarSecaoRecolhivel(FSecaoObservacao, FResumoObservacao, nullptr, true);
    AtualizarResumoObservacao();
}

// The section is assembled before the grid gets its look and its rows.
void TDocumentoEstoqueForm::AoFicarPronto()
{
    TfrmDocumento::AoFicarPronto();
    FSecaoItens->Montar(false);
    FItens->AplicarVisual();
    FItens->Atualizar();
}

// The memo becomes read-only instead of disabled, so a long text can still be scrolled and copied.
// FItens is made after the fields, hence the test; its buttons must be refreshed here because
// Editavel depends on the read-only state.
void TDocumentoEstoqueForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    cmbLocal->setEnabled(!ASomenteLeitura);
    dtpData->setEnabled(!ASomenteLeitura);
    dtpHora->setEnabled(!ASomenteLeitura);
    memTexto->setReadOnly(ASomenteLeitura);
    if (FItens)
        FItens->AtualizarBotoes();
    TfrmDocumento::AplicarSomenteLeitura(ASomenteLeitura);
}

void TDocumentoEstoqueForm::PrepararNovo()
{
    TfrmDocumento::PrepararNovo();
    {
        // Lives until the closing brace, so it covers the request for the locations and has ended
        // before the focus is set.
        const TProcessamento processamento(*this);
        PreencherLocais(0, QString(), QString());
    }
    // Date and time come from one reading, so they cannot fall on two sides of midnight. The
    // seconds are dropped to match the HH:mm field: 14:35:48 becomes 14:35.
    const QDateTime agora = AgoraDocumento().toLocalTime();
    dtpData->setDate(agora.date());
    dtpHora->setTime(QTime(agora.time().hour(), agora.time().minute()));
    FocarCampoInicial();
}

// Fetches a single page and reports through ATemProximaPagina whether another follows. value()
// gives an empty string for an index outside the list, such as -1, and an empty code means every
// status.
QList<TDocumentoEstoqueItemListagem> TDocumentoEstoqueForm::ListarRegistros(bool &ATemProximaPagina)
{
    static const QStringList situacoes{QString(), u"P"_s, u"F"_s};
    const TDocumentoEstoquePagina pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa(),
                                                       situacoes.value(IndiceSituacaoConsulta()));
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Documentos;
}

// The checks run before anything is sent, and the first that fails raises its message, with the
// focus on the field where there is one. The server's answer is returned, so the caller gets the
// document as stored, with its new version.
TDocumentoEstoque TDocumentoEstoqueForm::GravarRegistro(bool AInclusao)
{
    const TDefinicaoDocumentoEstoquePagina &p = FDefinicao.Pagina;
    // Ids start at 1, so anything lower means that no location is chosen.
    const qint64 local = LerIdSelecionadoCombo(cmbLocal);
    if (local < 1) {
        cmbLocal->setFocus();
        throw EInvalidOperation(u"Selecione o local de estoque."_s);
    }
    if (!p.TextoObrigatorio.isEmpty() && memTexto->EmBranco()) {
        memTexto->setFocus();
        throw EInvalidOperation(p.TextoObrigatorio);
    }
    if (FItens->Lista().QuantidadeLinhas() == 0)
        throw EInvalidOperation(p.SemItens);
    TDocumentoEstoqueEdicao dados;
    dados.IdLocalEstoque = static_cast<int>(local);
    // The fields hold local time and the document holds UTC: at three hours behind UTC, 14:35 is
    // sent as 17:35.
    dados.OcorridoEmUtc = InstanteUtcDeHoraLocal(dtpData->date(), dtpHora->time());
    dados.Texto = memTexto->Texto();
    // A new document has no version yet, so 0 stands in; an update sends the version that was
    // read, which lets the server refuse a stale copy.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    dados.Itens = FItens->Lista().Itens();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// The combo is filled again for each document, because its stored location may no longer be among
// the active ones. The list is loaded before the grid is refreshed, as the grid draws from it.
void TDocumentoEstoqueForm::MostrarRegistro(const TDocumentoEstoque &ADocumento)
{
    PreencherLocais(ADocumento.IdLocalEstoque, ADocumento.CodigoLocalEstoque,
                    ADocumento.DescricaoLocalEstoque);
    const QDateTime local = HoraLocalDeInstante(ADocumento.OcorridoEmUtc);
    dtpData->setDate(local.date());
    dtpHora->setTime(local.time());
    memTexto->DefinirTexto(ADocumento.Texto);
    FItens->Lista().Carregar(ADocumento.Itens);
    FItens->Atualizar(0);
}

// The combo loses its options as well as its choice, so PreencherLocais must run before it is used
// again. Date and time are left alone: PrepararNovo and MostrarRegistro both set them.
void TDocumentoEstoqueForm::LimparEditores()
{
    cmbLocal->clear();
    memTexto->clear();
    FItens->Lista().Limpar();
    FItens->Atualizar();
}

QString TDocumentoEstoqueForm::DescricaoLinha(const TDocumentoEstoqueItemListagem &ALinha) const
{
    return Formatar(u"nº %d · %s"_s, ALinha.Numero, ALinha.DescricaoLocalEstoque);
}

// Asks the server for the active locations on every call. The document's own location is passed
// separately with the " (inativo)" suffix, so an old document can keep a location that has since
// been deactivated. A new document passes id 0, meaning none is stored.
void TDocumentoEstoqueForm::PreencherLocais(int AId, const QString &ACodigo, const QString &ADescricao)
{
    QList<TComboSelecaoPorIdItem> itens;
    for (const TDocumentoEstoqueOpcaoLocal &local : FAPI.ListarLocaisAtivos())
        itens.append({local.Id, local.Codigo + u" - "_s + local.Descricao});
    PreencherComboComGuardado(cmbLocal, itens, AId, ACodigo + u" - "_s + ADescricao, QString(),
                              u" (inativo)"_s);
}

// With three lines, the help text of an adjustment starts "3 item(ns)." and the section's summary
// takes its wording from FItens.
void TDocumentoEstoqueForm::AtualizarResumoItens()
{
    const int quantidade = FItens->Lista().QuantidadeLinhas();
    lblSecaoItensAjuda->setText(Formatar(FDefinicao.Pagina.AjudaItens, quantidade));
    FSecaoItens->AtualizarResumo(FItens->Resumo());
}

// A family with the text in the general section has no such section, and during creation it does
// not exist yet; both cases end here.
void TDocumentoEstoqueForm::AtualizarResumoObservacao()
{
    if (!FSecaoObservacaoRecolhivel)
        return;
    FSecaoObservacaoRecolhivel->AtualizarResumo(memTexto->EmBranco() ? u"Não informada"_s : u"Informada"_s);
}

// The three line buttons go through FItens, where the editing rule and the repeated product check
// are attached.
void TDocumentoEstoqueForm::btnAdicionarItensClick()
{
    FItens->Adicionar();
}

void TDocumentoEstoqueForm::btnAlterarItensClick()
{
    FItens->Alterar();
}

void TDocumentoEstoqueForm::btnRemoverItensClick()
{
    FItens->Remover();
}

// The conditions are tested again, whatever the button showed: a document on screen, still
// pending, not being edited, and the right granted. Requiring the read-only state keeps unsaved
// changes from being left out of the finished document. If one fails, the click does nothing.
void TDocumentoEstoqueForm::btnAcaoDocumentoClick()
{
    const TDocumentoEstoque *mostrado = RegistroMostrado();
    if (!mostrado || CodigoSituacaoDocumento(mostrado->Situacao) != u"P"_s || !SomenteLeitura() ||
        !DireitoConcedidoPagina(u"FINALIZAR"_s))
        return;
    ExecutarAcaoDocumento(
        btnAcaoDocumento,
        Formatar(FDefinicao.Pagina.PerguntaFinalizacao, mostrado->Numero) +
            u"\r\n\r\nDepois disso o documento não poderá ser alterado nem excluído."_s,
        [this](const TDocumentoEstoque &ADocumento) {
            // Id and version come from the document handed to the callback, not from the pointer
            // read before the question, so the request matches the copy being acted on.
            return FAPI.Finalizar(ADocumento.Id, ADocumento.Versao);
        },
        FDefinicao.Pagina.Finalizado);
}

// Adds no behaviour: the definition passed to the base makes this the adjustment page. It must be
// the same one that Descritor uses, or the menu entry and rights would belong to the other family.
TfrmAjusteEstoque::TfrmAjusteEstoque(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TDocumentoEstoqueForm(AOwner, AHTTP, std::move(AContexto), DefinicaoAjusteEstoque())
{}

TDescritorPagina TfrmAjusteEstoque::Descritor()
{
    return DescritorDaFamilia(DefinicaoAjusteEstoque());
}

// The same page with the initial stock definition: positive quantities, required costs and an
// optional observation in its own section.
TEstoqueInicialForm::TEstoqueInicialForm(QWidget *AOwner, THTTP *AHTTP,
                                         std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TDocumentoEstoqueForm(AOwner, AHTTP, std::move(AContexto), DefinicaoEstoqueInicial())
{}

TDescritorPagina TEstoqueInicialForm::Descritor()
{
    return DescritorDaFamilia(DefinicaoEstoqueInicial());
}
