/*
 * Runs the header of a sale, quote or order page: channel, price table, payment condition,
 * external number, discount and totals. The page picks a mode by clearing the header, showing a
 * stored document, or preparing a new or an edited one. From then on a change of channel or client
 * fetches a new context, which refills the combos and may move the lines to another price table.
 * The lines stay with the page, which supplies them through FLigacoes and takes the repriced
 * values back the same way. FPreenchendo keeps the controller's own writes from being taken for
 * the person's, and FIdTabelaPrecoAtual holds the table the lines are priced in, which can differ
 * for a while from the one the combo shows.
 */
#include "sales/venda_cabecalho.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_documento.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"

#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace {

// For the edit fields, without thousands separators, since their text is parsed again by
// LerDecimal. The subtotal and total labels are only shown and do get the separators.
QString TextoCampo(const TNumeroDecimal &AValor, int ACasas)
{
    return AValor.ParaTextoFormatado(ACasas, FormatSettings());
}

// Writing with setText does not raise textEdited, so filling one discount field from the other
// does not start the synchronisation again. An editor the page does not have is skipped.
void Escrever(TCampoTexto *ACampo, const QString &ATexto)
{
    if (ACampo)
        ACampo->setText(ATexto);
}

void Escrever(QLabel *ARotulo, const QString &ATexto)
{
    if (ARotulo)
        ARotulo->setText(ATexto);
}

// The id of the selected entry; ADefault when the combo is absent or nothing is selected.
int IdSelecionado(const TCampoLista *ACombo, int ADefault)
{
    if (!ACombo || ACombo->currentIndex() < 0)
        return ADefault;
    return static_cast<int>(LerIdSelecionadoCombo(ACombo));
}

} // namespace

// The three texts are given by position: the question, the warning for a table that came with the
// context, and the warning for a table picked by hand. The question takes the table's name and
// then the number of lines, and each warning takes the list of lines, so the placeholders must
// keep this order and type.
TTextosCabecalhoVenda TTextosCabecalhoVenda::Venda()
{
    return {
        u"Esta venda passa a usar a tabela \"%s\".\r\n\r\nOs %d item(ns) já lançados serão relidos por ela, "
        u"mantendo o desconto em percentual. Deseja trocar?"_s,
        u"A venda continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela nova:\r\n%s\r\n\r\n"
        u"Tire as linhas ou volte o cliente e o canal como estavam."_s,
        u"A venda continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela escolhida:\r\n%s"
        u"\r\n\r\nTire as linhas ou escolha outra tabela."_s};
}

// The two warnings differ in the way out they offer: going back to the former client and channel
// when the table followed from them, or picking another table when the person chose it.
TTextosCabecalhoVenda TTextosCabecalhoVenda::Orcamento()
{
    return {
        u"Este orçamento passa a usar a tabela \"%s\".\r\n\r\nOs %d item(ns) já lançados serão relidos por "
        u"ela, mantendo o desconto em percentual. Deseja trocar?"_s,
        u"O orçamento continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela nova:\r\n%s"
        u"\r\n\r\nTire as linhas ou volte o cliente e o canal como estavam."_s,
        u"O orçamento continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela escolhida:\r\n"
        u"%s\r\n\r\nTire as linhas ou escolha outra tabela."_s};
}

// Takes the same placeholders in the same order as Venda, because the code that formats these
// texts does not know which document it serves.
TTextosCabecalhoVenda TTextosCabecalhoVenda::Pedido()
{
    return {
        u"Este pedido passa a usar a tabela \"%s\".\r\n\r\nOs %d item(ns) já lançados serão relidos por ela, "
        u"mantendo o desconto em percentual. Deseja trocar?"_s,
        u"O pedido continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela "
        u"nova:\r\n%s\r\n\r\n"
        u"Tire as linhas ou volte o cliente e o canal como estavam."_s,
        u"O pedido continua na tabela anterior.\r\n\r\nEstes itens não têm preço na tabela escolhida:\r\n%s"
        u"\r\n\r\nTire as linhas ou escolha outra tabela."_s};
}

// The product source is built on the raw pointer of FContextoAPI, so that member has to be
// declared, and thus initialised, before FProdutoFonte. Any editor may be null, hence the checks
// before connecting.
TCabecalhoVenda::TCabecalhoVenda(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                 const QString &ARotaBase, const TEditoresCabecalhoVenda &AEditores,
                                 const TTextosCabecalhoVenda &ATextos, TLigacoesCabecalhoVenda ALigacoes,
                                 QObject *AParent)
    : QObject(AParent)
    , FContextoAPI(
          std::make_unique<TVendaDadosAuxiliaresAcessoRemoto>(AHTTP, std::move(AContexto), ARotaBase))
    , FProdutoFonte(std::make_shared<TVendaProdutoFontePesquisa>(FContextoAPI.get()))
    , FEditores(AEditores)
    , FTextos(ATextos)
    , FLigacoes(std::move(ALigacoes))
{
    // Only what the person does moves the header: every change the controller makes itself runs under
    // FPreenchendo, and the discount fields answer typing alone.
    if (FEditores.Canal)
        connect(FEditores.Canal, &QComboBox::currentIndexChanged, this, [this] { RecarregarContexto(); });
    if (FEditores.TabelaPreco)
        connect(FEditores.TabelaPreco, &QComboBox::currentIndexChanged, this, [this] { TabelaEscolhida(); });
    if (FEditores.DescontoPercentual)
        connect(FEditores.DescontoPercentual, &QLineEdit::textEdited, this, [this] {
            // The synchronisation must come first, because the total is worked out from the value
            // field alone: 10 typed as percentage over 200.00 first writes 20.00 there, and the
            // total then becomes 180.00.
            SincronizarDesconto(true);
            AtualizarTotais();
        });
    if (FEditores.DescontoValor)
        connect(FEditores.DescontoValor, &QLineEdit::textEdited, this, [this] {
            SincronizarDesconto(false);
            AtualizarTotais();
        });
    if (FEditores.AvisoDesconto)
        FEditores.AvisoDesconto->setText(u"Desconto acima do limite"_s);
    Limpar();
}

TCabecalhoVenda::~TCabecalhoVenda() = default;

// Brings the header back to no document at all. The last context and the read-only flags are left
// as they are, so a caller that needs another context must load it.
void TCabecalhoVenda::Limpar()
{
    const QScopedValueRollback preenchendo(FPreenchendo, true);
    for (TCampoLista *combo : {FEditores.Canal, FEditores.TabelaPreco, FEditores.Condicao}) {
        if (combo)
            combo->clear();
    }
    FPodeTrocarCanal = false;
    FPodeTrocarTabela = false;
    FPodeTrocarCondicao = false;
    FIdTabelaPrecoAtual = 0;
    FDescricaoTabelaPrecoAtual.clear();
    FDescontoForma = u"V"_s;
    FGuardado.reset();
    FEditando = false;
    FIdCanalAtual = 0;
    for (TCampoTexto *campo : {FEditores.IdExterno, FEditores.DescontoPercentual, FEditores.DescontoValor})
        Escrever(campo, QString());
    for (QLabel *rotulo : {FEditores.RotuloIdExterno, FEditores.Subtotal, FEditores.Total})
        Escrever(rotulo, QString());
    if (FEditores.RotuloIdExterno)
        FEditores.RotuloIdExterno->setVisible(false);
    if (FEditores.IdExterno)
        FEditores.IdExterno->setVisible(false);
    if (FEditores.AvisoDesconto)
        FEditores.AvisoDesconto->setVisible(false);
    // Comes last because it reads the permissions and the stored document that were reset above.
    AtualizarHabilitacao();
}

// Shows a stored document without asking the server for its context. Each combo receives a single
// entry made from the document's own id and description, so what it was saved with appears even if
// it is no longer on offer.
void TCabecalhoVenda::MostrarGuardado(const TCabecalhoGuardadoVenda &ADocumento)
{
    {
        const QScopedValueRollback preenchendo(FPreenchendo, true);
        FGuardado = ADocumento;
        FEditando = false;
        PreencherOpcoes(FEditores.Canal, {}, false, ADocumento.DescricaoCanalVenda, ADocumento.IdCanalVenda);
        FIdCanalAtual = ADocumento.IdCanalVenda;
        PreencherOpcoes(FEditores.TabelaPreco, {}, false, ADocumento.DescricaoTabelaPreco,
                        ADocumento.IdTabelaPreco);
        PreencherOpcoes(FEditores.Condicao, {}, false, ADocumento.DescricaoCondicaoPagamento,
                        ADocumento.IdCondicaoPagamento);
        Escrever(FEditores.IdExterno, ADocumento.IdExterno);
        Escrever(FEditores.RotuloIdExterno, (u"Número "_s + ADocumento.DescricaoCanalVenda).trimmed());
        const bool comIdExterno = !ADocumento.IdExterno.isEmpty();
        if (FEditores.RotuloIdExterno)
            FEditores.RotuloIdExterno->setVisible(comIdExterno);
        if (FEditores.IdExterno)
            FEditores.IdExterno->setVisible(comIdExterno);
        MostrarDescontoGuardado(ADocumento);
        AtualizarHabilitacao();
    }
    AtualizarTotais();
}

// Asks for the context with channel 0 and client 0, that is, naming neither, and takes the
// channel, table and condition that come back as the starting choice.
void TCabecalhoVenda::PrepararNovo()
{
    Limpar();
    {
        const QScopedValueRollback preenchendo(FPreenchendo, true);
        // Has to follow Limpar, which turns it off. It is what makes the discount count as typed
        // in the totals.
        FEditando = true;
        MostrarDescontoGuardado({});
        CarregarContexto(0, 0);
        DefinirTabelaAtual(IdTabelaPrecoSelecionada(), FEditores.TabelaPreco
                                                           ? FEditores.TabelaPreco->currentText()
                                                           : FContexto.DescricaoTabelaPreco);
        // Loading the context has already set the product source, but with the table from before
        // the line above. This second call gives it the table now recorded.
        AtualizarContextoProdutos();
    }
    AtualizarTotais();
}

// Loads the context for the document's channel and client, then puts the document's own choices
// over the context's defaults. Only a table that the context imposes can win over the stored one.
void TCabecalhoVenda::PrepararEdicao(const TCabecalhoGuardadoVenda &ADocumento, bool AConferirTabela)
{
    bool tabelaImposta = false;
    {
        const QScopedValueRollback preenchendo(FPreenchendo, true);
        // Set before the context is loaded, because AplicarContexto looks at the stored external
        // number to decide whether its field is shown.
        FGuardado = ADocumento;
        FEditando = true;
        MostrarDescontoGuardado(ADocumento);
        Escrever(FEditores.IdExterno, ADocumento.IdExterno);
        CarregarContexto(ADocumento.IdCanalVenda, ADocumento.IdPessoa);
        // A channel or condition that the context no longer lists is added to its combo, so
        // opening an old document for editing does not change it to something else.
        if (ADocumento.IdCanalVenda > 0)
            SelecionarOuAcrescentar(FEditores.Canal, ADocumento.IdCanalVenda, ADocumento.DescricaoCanalVenda);
        // AplicarContexto recorded the channel before the document's own was selected above, so it
        // is recorded again.
        FIdCanalAtual = IdCanalSelecionado();
        if (ADocumento.IdCondicaoPagamento > 0)
            SelecionarOuAcrescentar(FEditores.Condicao, ADocumento.IdCondicaoPagamento,
                                    ADocumento.DescricaoCondicaoPagamento);
        if (ADocumento.IdTabelaPreco > 0) {
            // The lines stay priced in the document's table unless the context imposes another one; then
            // they move to it the way a context change moves them.
            tabelaImposta = AConferirTabela && !FContexto.PermiteTrocarTabelaPreco &&
                            IdTabelaPrecoSelecionada() != ADocumento.IdTabelaPreco;
            if (!tabelaImposta)
                SelecionarOuAcrescentar(FEditores.TabelaPreco, ADocumento.IdTabelaPreco,
                                        ADocumento.DescricaoTabelaPreco);
            // Records the lines' table even when another is imposed. With lines in table 3 and 5
            // imposed, the combo shows 5 and the current table stays 3, and this difference is
            // what makes AplicarTabelaDoContexto move them.
            DefinirTabelaAtual(ADocumento.IdTabelaPreco, ADocumento.DescricaoTabelaPreco);
        } else {
            DefinirTabelaAtual(IdTabelaPrecoSelecionada(), FContexto.DescricaoTabelaPreco);
        }
        AtualizarContextoProdutos();
        AtualizarHabilitacao();
    }
    // Waits until FPreenchendo is back to false, since DescontoDigitado is false while it is set
    // and the discount would not be worked out again for the repriced lines.
    if (tabelaImposta)
        AplicarTabelaDoContexto();
    AtualizarTotais();
}

// The two flags lock different things. Read-only closes the combos and the text fields and stops
// context reloads, while blocked disables just the combos and leaves the external number and the
// discount to their own rules.
void TCabecalhoVenda::AplicarSomenteLeitura(bool ASomenteLeitura, bool ABloqueado)
{
    FSomenteLeitura = ASomenteLeitura;
    FBloqueado = ABloqueado;
    AtualizarHabilitacao();
    AtualizarTotais();
}

// The new client is not passed in but read through FLigacoes.IdCliente, so the page must have
// changed it before calling.
void TCabecalhoVenda::ClienteAlterado()
{
    RecarregarContexto();
}

// Keeps the side of the discount that was typed and works out the other over the new subtotal.
// When it goes from 200.00 to 300.00, a typed 10 percent turns from 20.00 into 30.00, while a
// typed value of 20.00 stays and its percentage falls from 10 to 6.6667.
void TCabecalhoVenda::LinhasAlteradas()
{
    if (DescontoDigitado())
        SincronizarDesconto(FDescontoForma == u"P"_s);
    AtualizarTotais();
}

// The discount comes from one of three places: the fields when the person may type it, the lines
// when the company discounts item by item, and the stored document otherwise. In the last two
// cases the fields are written and not read.
void TCabecalhoVenda::AtualizarTotais()
{
    const QList<TLinhaCabecalhoVenda> linhas = Linhas();
    const TNumeroDecimal subtotal = Subtotal();
    TNumeroDecimal valor;
    TNumeroDecimal total = subtotal;
    if (DescontoDigitado()) {
        valor = LerDecimal(FEditores.DescontoValor, CasasValorVenda);
        total = subtotal - valor;
    } else if (DescontoPorItem()) {
        // The line totals already carry each line's discount: the total is the subtotal, and the fields
        // only tell how much the lines gave, against what they would have cost at the table prices.
        QList<TValoresLinhaVenda> valores;
        valores.reserve(linhas.size());
        for (const TLinhaCabecalhoVenda &linha : linhas)
            valores.append(linha.Valores);
        valor = DescontoDasLinhas(valores);
        Escrever(FEditores.DescontoValor, TextoCampo(valor, CasasValorVenda));
        // The percentage is taken over the subtotal with the discount put back. For 20 units with
        // a table price of 10.00 sold at 9.00, the subtotal is 180.00 and the discount 20.00,
        // which is 10 percent of 200.00.
        Escrever(FEditores.DescontoPercentual,
                 TextoCampo(PercentualDescontoPeloValor(subtotal + valor, valor), CasasPercentualDesconto));
    } else {
        // A stored document shows its discount as read: recomputing the percentage from the rounded value
        // would show (and later send) a percentage nobody typed.
        if (FGuardado)
            valor = FGuardado->DescontoValor;
        // With no stored document the empty default gives a discount of zero. The call also sets
        // the discount's form again from the document.
        MostrarDescontoGuardado(FGuardado.value_or(TCabecalhoGuardadoVenda{}));
        total = subtotal - valor;
    }
    Escrever(FEditores.Subtotal, subtotal.ParaTextoFormatadoComMilhares(CasasValorVenda, FormatSettings()));
    Escrever(FEditores.Total, total.ParaTextoFormatadoComMilhares(CasasValorVenda, FormatSettings()));
    // Follows the flag that came with the stored document, so it does not react to a discount
    // being typed now.
    if (FEditores.AvisoDesconto)
        FEditores.AvisoDesconto->setVisible(FGuardado && FGuardado->DescontoAcimaDoLimite);
}

// When the page has no such combo, or nothing is selected in it, the context's own id counts as
// the choice. The table and the condition below work the same way.
int TCabecalhoVenda::IdCanalSelecionado() const
{
    return IdSelecionado(FEditores.Canal, FContexto.IdCanalVenda);
}

int TCabecalhoVenda::IdTabelaPrecoSelecionada() const
{
    return IdSelecionado(FEditores.TabelaPreco, FContexto.IdTabelaPreco);
}

int TCabecalhoVenda::IdCondicaoSelecionada() const
{
    return IdSelecionado(FEditores.Condicao, FContexto.IdCondicaoPagamento);
}

bool TCabecalhoVenda::ExigeIdExterno() const
{
    return FContextoCarregado && FContexto.ExigeIdExterno;
}

bool TCabecalhoVenda::MantemIdExternoGuardado() const
{
    return MantemIdExternoGuardado(FContexto, IdCanalSelecionado());
}

// Receives the context and the channel as arguments so that RecarregarContexto can ask about a
// context it has not applied yet. A channel that demands a number gives false, because the number
// is then the person's to type and not one merely kept.
bool TCabecalhoVenda::MantemIdExternoGuardado(const TVendaOpcoesEPadroes &AContexto, int AIdCanal) const
{
    return !(FContextoCarregado && AContexto.ExigeIdExterno) && FGuardado &&
           !FGuardado->IdExterno.isEmpty() && AIdCanal == FGuardado->IdCanalVenda;
}

QString TCabecalhoVenda::IdExterno() const
{
    return IdExterno(FContexto, IdCanalSelecionado());
}

QString TCabecalhoVenda::IdExterno(const TVendaOpcoesEPadroes &AContexto, int AIdCanal) const
{
    // A number the document holds is kept while its channel stays, even where the channel no longer asks
    // for one: left out, the save would erase it. What is kept is what the field shows: the stored number as
    // it came, or the one the person changed it to on a channel that asked for it before coming back.
    if (MantemIdExternoGuardado(AContexto, AIdCanal)) {
        // An untouched number goes back exactly as stored, surrounding spaces included. Only a
        // text that was changed is trimmed.
        if (!FEditores.IdExterno || FEditores.IdExterno->text() == FGuardado->IdExterno)
            return FGuardado->IdExterno;
        return FEditores.IdExterno->text().trimmed();
    }
    if (!(FContextoCarregado && AContexto.ExigeIdExterno) || !FEditores.IdExterno)
        return {};
    return FEditores.IdExterno->text().trimmed();
}

// Not the plain opposite of DescontoPorItem: until a context is loaded both answer false.
bool TCabecalhoVenda::DescontoNoTotal() const
{
    return FContextoCarregado && FContexto.FormaAplicacaoDesconto != CFormaDescontoPorItem;
}

TNumeroDecimal TCabecalhoVenda::DescontoPercentual() const
{
    return LerDecimal(FEditores.DescontoPercentual, CasasPercentualDesconto);
}

TNumeroDecimal TCabecalhoVenda::DescontoValor() const
{
    return LerDecimal(FEditores.DescontoValor, CasasValorVenda);
}

// Adds the line totals as the page supplies them and does not work them out again, so the page
// must update a line's total before announcing the change.
TNumeroDecimal TCabecalhoVenda::Subtotal() const
{
    TNumeroDecimal subtotal;
    for (const TLinhaCabecalhoVenda &linha : Linhas())
        subtotal = subtotal + linha.Valores.TotalItem;
    return subtotal;
}

namespace {

bool LerDescontoDigitado(const TCampoTexto *ACampo, TNumeroDecimal &AValor)
{
    TOpcoesLeituraNumero opcoes;
    // An empty field counts as zero and not as a missing number. The value read is dereferenced
    // below, which relies on a successful reading having one.
    opcoes.Vazio = nvZero;
    std::optional<TNumeroDecimal> valor;
    if (!ACampo || !TentarLerNumeroDigitado(ACampo->text(), FormatSettings(), opcoes, valor))
        return false;
    AValor = *valor;
    return true;
}

} // namespace

// An absent field or unreadable text gives zero, and extra decimals are rounded half to even: at 2
// decimals 10.125 becomes 10.12 and 10.135 becomes 10.14. A number with fewer decimals is left
// alone.
TNumeroDecimal TCabecalhoVenda::LerDecimal(const TCampoTexto *ACampo, int ACasas)
{
    TNumeroDecimal valor;
    if (!LerDescontoDigitado(ACampo, valor))
        return {};
    if (valor.Escala() > ACasas)
        return valor.Arredondar(ACasas, maMeioParaPar);
    return valor;
}

// Tells a true zero from the zero that LerDecimal returns for text that is no number. An absent or
// empty field counts as readable.
bool TCabecalhoVenda::Legivel(const TCampoTexto *ACampo)
{
    TNumeroDecimal valor;
    return !ACampo || LerDescontoDigitado(ACampo, valor);
}

// The context is fetched before AplicarContexto starts, so a lookup that raises leaves the present
// context and combos untouched.
void TCabecalhoVenda::CarregarContexto(int AIdCanalVenda, int AIdPessoa)
{
    AplicarContexto(FContextoAPI->ObterContexto(AIdCanalVenda, AIdPessoa));
}

void TCabecalhoVenda::AplicarContexto(const TVendaOpcoesEPadroes &AContexto)
{
    FContexto = AContexto;
    // Set before the steps below, as DescontoPorItem and the rules of the external number answer
    // as if there were no context until then.
    FContextoCarregado = true;
    const QScopedValueRollback preenchendo(FPreenchendo, true);
    PreencherOpcoes(FEditores.Canal, FContexto.Canais, FContexto.PodeTrocarCanal,
                    FContexto.DescricaoCanalVenda, FContexto.IdCanalVenda);
    PreencherOpcoes(FEditores.TabelaPreco, FContexto.TabelasPreco, FContexto.PermiteTrocarTabelaPreco,
                    FContexto.DescricaoTabelaPreco, FContexto.IdTabelaPreco);
    PreencherOpcoes(FEditores.Condicao, FContexto.Condicoes, FContexto.PermiteTrocarCondicao,
                    FContexto.DescricaoCondicaoPagamento, FContexto.IdCondicaoPagamento);
    Escrever(FEditores.AjudaDesconto, DescontoPorItem()
                                          ? u"A empresa aplica o desconto item a item."_s
                                          : u"Percentual e valor: mexer em um refaz o outro."_s);
    Escrever(FEditores.RotuloIdExterno, (u"Número "_s + FContexto.DescricaoCanalVenda).trimmed());
    // Must follow the filling of the channel combo, since a stored number is kept only if the
    // channel now selected is the one it was stored with.
    const bool mostrarIdExterno = FContexto.ExigeIdExterno || MantemIdExternoGuardado();
    if (FEditores.RotuloIdExterno)
        FEditores.RotuloIdExterno->setVisible(mostrarIdExterno);
    if (FEditores.IdExterno)
        FEditores.IdExterno->setVisible(mostrarIdExterno);
    AtualizarHabilitacao();
    FIdCanalAtual = IdCanalSelecionado();
    // Passes true so that the product cache is emptied even when channel, client and table are the
    // same. The table used is still the one the lines are in, not the one just selected in the
    // combo.
    AtualizarContextoProdutos(true);
    // Runs while FPreenchendo is still set, so what the page changes in the combos from here does
    // not start another reload.
    if (FLigacoes.AposCarregarContexto)
        FLigacoes.AposCarregarContexto();
}

void TCabecalhoVenda::PreencherOpcoes(TCampoLista *ACombo, const QList<TVendaOpcaoCabecalho> &AOpcoes,
                                      bool APodeTrocar, const QString &ADescricaoPadrao, int AIdPadrao)
{
    if (ACombo == FEditores.Canal)
        FPodeTrocarCanal = APodeTrocar;
    else if (ACombo == FEditores.TabelaPreco)
        FPodeTrocarTabela = APodeTrocar;
    else if (ACombo == FEditores.Condicao)
        FPodeTrocarCondicao = APodeTrocar;
    if (!ACombo)
        return;
    // Clearing and filling a combo raises currentIndexChanged, which would be taken for a choice.
    // The guard puts back the value it found, so it can be nested inside a caller's own.
    const QScopedValueRollback preenchendo(FPreenchendo, true);
    ACombo->clear();
    // The full list is offered only if the choice is allowed. Otherwise the combo gets the default
    // as its single entry, which also covers an allowed choice that came with an empty list.
    if (APodeTrocar && !AOpcoes.isEmpty()) {
        for (const TVendaOpcaoCabecalho &opcao : AOpcoes)
            ACombo->addItem(opcao.Descricao, opcao.Id);
    } else {
        ACombo->addItem(ADescricaoPadrao, AIdPadrao);
    }
    const int indice = ACombo->findData(AIdPadrao);
    // A default that is not among the options falls back to the first entry, so the selection can
    // differ from the id asked for.
    ACombo->setCurrentIndex(indice >= 0 ? indice : 0);
    AtualizarHabilitacao();
}

void TCabecalhoVenda::SelecionarOuAcrescentar(TCampoLista *ACombo, int AId, const QString &ADescricao)
{
    if (!ACombo)
        return;
    const QScopedValueRollback preenchendo(FPreenchendo, true);
    int indice = ACombo->findData(AId);
    if (indice < 0) {
        ACombo->addItem(ADescricao, AId);
        indice = ACombo->count() - 1;
    }
    ACombo->setCurrentIndex(indice);
    // An added entry can take the combo from one entry to two, the point from which it may be
    // enabled.
    AtualizarHabilitacao();
}

// The description is kept with the id because VoltarTabelaAtual may have to add the entry again to
// a combo that no longer lists it.
void TCabecalhoVenda::DefinirTabelaAtual(int AId, const QString &ADescricao)
{
    FIdTabelaPrecoAtual = AId;
    FDescricaoTabelaPrecoAtual = ADescricao;
}

// Undoes a table change that did not go through. The source is put back along with the combo
// because RelerItensNaTabela had already turned it to the new table.
void TCabecalhoVenda::VoltarTabelaAtual()
{
    SelecionarOuAcrescentar(FEditores.TabelaPreco, FIdTabelaPrecoAtual, FDescricaoTabelaPrecoAtual);
    AtualizarContextoProdutos();
}

// Uses the table the lines are priced in and not the combo's selection, so a product added in the
// meantime gets its price from the same table as the other lines.
void TCabecalhoVenda::AtualizarContextoProdutos(bool AContextoNovo)
{
    const int canal = IdCanalSelecionado();
    const int cliente = FLigacoes.IdCliente ? FLigacoes.IdCliente() : 0;
    // Within one context, setting the same channel, client and table again would only empty the cache the
    // line dialogs read from (and that a repricing has just filled); a context read anew empties it.
    if (!AContextoNovo && FProdutoFonte->IdCanalVenda() == canal && FProdutoFonte->IdPessoa() == cliente &&
        FProdutoFonte->IdTabelaPreco() == FIdTabelaPrecoAtual)
        return;
    FProdutoFonte->DefinirContexto(canal, cliente, FIdTabelaPrecoAtual);
}

// Answers a change of channel or client. The new context is fetched first, compared with the old
// one and applied only if no number is lost or the person agrees. Nothing happens before a first
// context, in read-only mode or while the controller is filling the editors.
void TCabecalhoVenda::RecarregarContexto()
{
    if (!FContextoCarregado || FSomenteLeitura || FPreenchendo)
        return;
    const TVendaOpcoesEPadroes novo =
        FContextoAPI->ObterContexto(IdCanalSelecionado(), FLigacoes.IdCliente ? FLigacoes.IdCliente() : 0);
    // The external number the document holds is never dropped without a word: a channel that does not use
    // it is asked about first, and a No keeps the channel, and the context, it had.
    const QString numero = IdExterno(FContexto, FIdCanalAtual);
    // Compares the number under the old context and channel with what would be left under the new
    // ones. FIdCanalAtual still holds the former channel here, although the combo already shows
    // the new one.
    if (!numero.isEmpty() && IdExterno(novo, novo.IdCanalVenda).isEmpty() &&
        !Confirmar(
            FLigacoes.Dono,
            Formatar(u"O canal \"%s\" não usa o número da origem. Trocar de canal apaga o número \"%s\" "
                     u"desta venda.\r\n\r\nDeseja trocar mesmo assim?"_s,
                     novo.DescricaoCanalVenda.trimmed(), numero),
            false)) {
        const QScopedValueRollback preenchendo(FPreenchendo, true);
        SelecionarOuAcrescentar(FEditores.Canal, FIdCanalAtual, FContexto.DescricaoCanalVenda);
        return;
    }
    AplicarContexto(novo);
    // The combo now shows the table the new context brings, even if another had been picked by
    // hand, while the lines are still in theirs. This step settles the difference.
    AplicarTabelaDoContexto();
    // Needed even if the lines did not move, because the new context may apply the discount in
    // another way.
    AtualizarTotais();
}

void TCabecalhoVenda::AplicarTabelaDoContexto()
{
    const int nova = IdTabelaPrecoSelecionada();
    const QString descricao =
        FEditores.TabelaPreco ? FEditores.TabelaPreco->currentText() : FContexto.DescricaoTabelaPreco;
    const QList<TLinhaCabecalhoVenda> linhas = Linhas();
    // With no lines there is nothing to reprice, so the new table is simply taken as the current
    // one, without a question.
    if (nova == FIdTabelaPrecoAtual || linhas.isEmpty()) {
        DefinirTabelaAtual(nova, descricao);
        AtualizarContextoProdutos();
        return;
    }
    // The question is asked only where the table may be chosen. An imposed table goes straight to
    // the repricing, since a No could not be honoured.
    if (FContexto.PermiteTrocarTabelaPreco &&
        !Confirmar(FLigacoes.Dono,
                   Formatar(FTextos.PerguntaTrocaTabela, descricao, static_cast<int>(linhas.size())))) {
        VoltarTabelaAtual();
        return;
    }
    MoverLinhasParaTabela(nova, descricao, linhas, FTextos.SemPrecoTabelaNova);
}

void TCabecalhoVenda::TabelaEscolhida()
{
    if (!FContextoCarregado || FPreenchendo)
        return;
    const int nova = IdTabelaPrecoSelecionada();
    if (nova == FIdTabelaPrecoAtual)
        return;
    // No confirmation here, as picking the table was the person's own act. The combo is known to
    // exist because its signal is what leads to this method.
    MoverLinhasParaTabela(nova, FEditores.TabelaPreco->currentText(), Linhas(),
                          FTextos.SemPrecoTabelaEscolhida);
}

// Either the lines and the recorded table both change or neither does. A line without a price or
// an exception brings the combo and the source back to the old table, and just the first case
// shows the warning.
void TCabecalhoVenda::MoverLinhasParaTabela(int AIdTabelaPreco, const QString &ADescricao,
                                            const QList<TLinhaCabecalhoVenda> &ALinhas,
                                            const QString &AAvisoSemPreco)
{
    QString semPreco;
    bool relidas = true;
    try {
        relidas = ALinhas.isEmpty() || RelerItensNaTabela(AIdTabelaPreco, ALinhas, semPreco);
    } catch (...) {
        // A failed lookup replaced no line: the combo and the source go back to the lines' table.
        VoltarTabelaAtual();
        throw;
    }
    if (!relidas) {
        VoltarTabelaAtual();
        MostrarAviso(FLigacoes.Dono, Formatar(AAvisoSemPreco, semPreco));
        return;
    }
    // Recorded only after the lines were replaced, so that the current table names the one their
    // prices came from.
    DefinirTabelaAtual(AIdTabelaPreco, ADescricao);
    AtualizarContextoProdutos();
    LinhasAlteradas();
}

bool TCabecalhoVenda::RelerItensNaTabela(int AIdTabelaPreco, const QList<TLinhaCabecalhoVenda> &ALinhas,
                                         QString &AItensSemPreco)
{
    // The source has to point at the new table before any product is read. It stays there when
    // this method fails, and the caller is the one to turn it back.
    FProdutoFonte->DefinirContexto(IdCanalSelecionado(), FLigacoes.IdCliente ? FLigacoes.IdCliente() : 0,
                                   AIdTabelaPreco);
    QList<TValoresLinhaVenda> valores;
    QList<std::optional<TPrecoApresentacaoVenda>> precos;
    valores.reserve(ALinhas.size());
    precos.reserve(ALinhas.size());
    for (const TLinhaCabecalhoVenda &linha : ALinhas) {
        valores.append(linha.Valores);
        std::optional<TPrecoApresentacaoVenda> preco;
        TVendaOpcaoProduto produto;
        if (FProdutoFonte->ObterProduto(linha.IdProduto, produto)) {
            for (const TVendaOpcaoApresentacao &apresentacao : produto.Apresentacoes) {
                // A presentation listed without a price is treated like one that was not found, so
                // it stops the change instead of repricing the line at zero.
                if (apresentacao.IdProdutoApresentacao == linha.IdProdutoApresentacao &&
                    apresentacao.PossuiPreco)
                    preco = TPrecoApresentacaoVenda{apresentacao.PrecoVenda, apresentacao.DescontoMaximo};
            }
        }
        // Added for every line, even when empty, because ReprecificarLinhas pairs the two lists by
        // position and raises if their sizes differ.
        precos.append(preco);
    }
    // The percent discount is what stays the same: a line sold at 9.00 from a table price of 10.00
    // has 10 percent, and at a new table price of 20.00 it is sold at 18.00.
    const TResultadoReprecificacao resultado = ReprecificarLinhas(valores, precos);
    AItensSemPreco = resultado.ItensSemPreco;
    if (!resultado.Sucesso())
        return false;
    // The values go back as one list without ids, so the page has to match them by position with
    // the lines it supplied.
    if (FLigacoes.SubstituirValoresLinhas)
        FLigacoes.SubstituirValoresLinhas(resultado.Linhas);
    return true;
}

void TCabecalhoVenda::SincronizarDesconto(bool APorPercentual)
{
    // The side typed last is remembered even if the page lacks one of the fields. LinhasAlteradas
    // uses it to know which side to keep.
    FDescontoForma = APorPercentual ? u"P"_s : u"V"_s;
    if (!FEditores.DescontoPercentual || !FEditores.DescontoValor)
        return;
    // Stays empty when the text is not a number, so that SincronizarEditoresDesconto can tell this
    // from a typed zero.
    std::optional<TNumeroDecimal> digitado;
    if (Legivel(APorPercentual ? FEditores.DescontoPercentual : FEditores.DescontoValor))
        digitado = APorPercentual ? DescontoPercentual() : DescontoValor();
    const TEditoresDesconto editores =
        SincronizarEditoresDesconto({FEditores.DescontoPercentual->text(), FEditores.DescontoValor->text()},
                                    APorPercentual, digitado, Subtotal(), FormatSettings());
    // Only the other field is written, so the text and the cursor where the person is typing are
    // not disturbed.
    Escrever(APorPercentual ? FEditores.DescontoValor : FEditores.DescontoPercentual,
             APorPercentual ? editores.Valor : editores.Percentual);
}

// A document without a form counts as discounted by value, "V". Passing an empty document
// therefore shows a zero discount in that form.
void TCabecalhoVenda::MostrarDescontoGuardado(const TCabecalhoGuardadoVenda &ADocumento)
{
    FDescontoForma = ADocumento.DescontoForma.isEmpty() ? u"V"_s : ADocumento.DescontoForma;
    Escrever(FEditores.DescontoPercentual,
             TextoCampo(ADocumento.DescontoPercentual, CasasPercentualDesconto));
    Escrever(FEditores.DescontoValor, TextoCampo(ADocumento.DescontoValor, CasasValorVenda));
}

void TCabecalhoVenda::AtualizarHabilitacao()
{
    const bool editavel = !FSomenteLeitura && !FBloqueado;
    const auto habilitar = [editavel](TCampoLista *ACombo, bool APodeTrocar) {
        // A combo with a single entry stays disabled even when the choice is allowed, as there is
        // nothing to change to.
        if (ACombo)
            ACombo->setEnabled(editavel && APodeTrocar && ACombo->count() > 1);
    };
    habilitar(FEditores.Canal, FPodeTrocarCanal);
    habilitar(FEditores.TabelaPreco, FPodeTrocarTabela);
    habilitar(FEditores.Condicao, FPodeTrocarCondicao);
    // A stored number on a channel that does not ask for one is shown but cannot be edited. On a
    // channel that demands it the field opens again.
    if (FEditores.IdExterno)
        FEditores.IdExterno->setReadOnly(FSomenteLeitura || MantemIdExternoGuardado());
    // With the discount applied item by item these fields are results of the lines, and
    // AtualizarTotais would overwrite anything typed in them.
    for (TCampoTexto *campo : {FEditores.DescontoPercentual, FEditores.DescontoValor}) {
        if (campo)
            campo->setReadOnly(FSomenteLeitura || DescontoPorItem());
    }
}

bool TCabecalhoVenda::DescontoPorItem() const
{
    return FContextoCarregado && FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem;
}

// The discount fields hold what the person typed (or the stored discount they may still change): a document
// being edited with the discount on the total. It counts from PrepararNovo and PrepararEdicao on, before the
// page lifts the read-only mode, so lines repriced while entering edit already re-derive the discount.
bool TCabecalhoVenda::DescontoDigitado() const
{
    return FContextoCarregado && FEditando && !FPreenchendo && !DescontoPorItem();
}

// Asks the page again on each call and keeps no copy, so a result is only as current as the moment
// of the call. A page that gave no function counts as having no lines.
QList<TLinhaCabecalhoVenda> TCabecalhoVenda::Linhas() const
{
    return FLigacoes.Linhas ? FLigacoes.Linhas() : QList<TLinhaCabecalhoVenda>{};
}
