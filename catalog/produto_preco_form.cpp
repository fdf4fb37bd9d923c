/*
 * Keeps a price, a mark-up on cost and a margin on the sale consistent while the user edits any of
 * the three. The price text is the value that counts: after each accepted change both percentages
 * are worked out again from it, while separate members remember how it was formed, with which
 * percentage and on which cost. Typing only raises a flag per field; the calculation runs when the
 * field is left or when the dialog is confirmed. Programmatic writes are fenced by
 * FAtualizandoCampos so that they don't count as typing. Controls must exist before a price is
 * shown, and pending fields must be applied before the result is read.
 */
#include "catalog/produto_preco_form.h"

#include "catalog/percentual.h"
#include "catalog/produto_regras.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"

#include <QLabel>

#include <memory>

namespace {

// Uses the same FormatSettings as LerDigitado, because PrecoDoCampo later parses text that was
// written here. The two must change together.
QString Texto(const TNumeroDecimal &AValor)
{
    return AValor.ParaTextoFormatado(FormatSettings());
}

// Prices, mark-ups, margins and discounts: up to 4 decimals, read as every typed number is.
bool LerDigitado(const QString &ATexto, TNumeroDecimal &AValor)
{
    return LerValorDigitado(ATexto, FormatSettings(), CasasPrecoProduto, AValor);
}

} // namespace

TProdutoPrecoForm::TProdutoPrecoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Preço da apresentação"));
}

bool TProdutoPrecoForm::Execute(QWidget *AOwner, TProdutoPreco &APreco, bool ANovo,
                                const QList<TTabelaPreco> &ATabelas, const TNumeroDecimal &ACustoApresentacao,
                                const QString &ADescricaoApresentacao)
{
    // The first function fills the dialog from APreco. The second passes that same APreco as the
    // original, so members this dialog doesn't edit keep their values when the result replaces it.
    return ExecutarFormulario<TProdutoPrecoForm>(
        AOwner,
        [&](auto &ADialogo) {
            ADialogo.MostrarPreco(APreco, ANovo, ATabelas, ACustoApresentacao, ADescricaoApresentacao);
        },
        [&](auto &ADialogo) { APreco = ADialogo.PrecoDigitado(APreco, ANovo); });
}

void TProdutoPrecoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // Everything below is placed by fixed coordinates inside this panel. MostrarPreco relies on
    // them: it moves each control that starts at or below lblCusto when the table row is hidden,
    // so a control added lower down must be a direct child of this panel to move along.
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    // The discount help's two lines of the carried font (44 pixels) end inside the card.
    conteudo->setFixedHeight(492);
    lblTabela = Nomeado(new QLabel(QStringLiteral("Tabela de preço"), conteudo), "lblTabela");
    lblTabela->setGeometry(24, 12, 416, 20);
    cbxTabela = Nomeado(new TCampoLista(conteudo), "cbxTabela");
    cbxTabela->setGeometry(24, 36, 416, 36);
    lblCusto = Nomeado(new QLabel(QStringLiteral("Custo da apresentação"), conteudo), "lblCusto");
    lblCusto->setGeometry(24, 88, 200, 20);
    edtCusto = Nomeado(new TCampoTexto(conteudo), "edtCusto");
    edtCusto->setGeometry(24, 112, 200, 36);
    edtCusto->setReadOnly(true);
    lblContextoCusto = Nomeado(new QLabel(conteudo), "lblContextoCusto");
    lblContextoCusto->setGeometry(248, 120, 416, 20);
    // Stays hidden until AtualizarExibicao has a text for it, with or without a cost.
    lblContextoCusto->hide();
    lblAcrescimo = Nomeado(new QLabel(QStringLiteral("Acréscimo sobre custo (%)"), conteudo), "lblAcrescimo");
    lblAcrescimo->setGeometry(24, 172, 200, 20);
    edtAcrescimo = Nomeado(new TCampoTexto(conteudo), "edtAcrescimo");
    edtAcrescimo->setGeometry(24, 196, 200, 36);
    pnlPreco = Nomeado(new TPainelSuperficie(conteudo), "pnlPreco");
    pnlPreco->setGeometry(248, 164, 192, 84);
    pnlPreco->DefinirRaio(8);
    pnlPreco->DefinirCor(CorPaleta(14));
    lblPreco = Nomeado(new QLabel(QStringLiteral("Preço de venda"), pnlPreco), "lblPreco");
    lblPreco->setGeometry(12, 6, 168, 20);
    QPalette paletaRotulo = lblPreco->palette();
    paletaRotulo.setColor(QPalette::WindowText, CorPaleta(13));
    lblPreco->setPalette(paletaRotulo);
    // The price field is a child of pnlPreco, not of the content panel, so its coordinates are
    // relative to pnlPreco and it moves with it.
    edtPreco = Nomeado(new TCampoTexto(pnlPreco), "edtPreco");
    edtPreco->setGeometry(12, 30, 168, 44);
    QFont fontePreco(QStringLiteral("Segoe UI Semibold"));
    fontePreco.setPointSize(18);
    edtPreco->setFont(fontePreco);
    lblMargem = Nomeado(new QLabel(QStringLiteral("Margem sobre a venda (%)"), conteudo), "lblMargem");
    lblMargem->setGeometry(464, 172, 210, 20);
    edtMargem = Nomeado(new TCampoTexto(conteudo), "edtMargem");
    edtMargem->setGeometry(464, 196, 200, 36);
    lblStatus = Nomeado(new QLabel(conteudo), "lblStatus");
    lblStatus->setWordWrap(true);
    lblStatus->setGeometry(24, 256, 640, 40);
    btnAplicarSugestao = Nomeado(new TBotao(conteudo), "btnAplicarSugestao");
    btnAplicarSugestao->setText(QStringLiteral("Aplicar sugestão"));
    btnAplicarSugestao->setGeometry(24, 300, 160, 32);
    btnAplicarSugestao->hide();
    chkDescontoPadrao =
        Nomeado(new TCampoMarcacao(QStringLiteral("Usar desconto máximo padrão da empresa"), conteudo),
                "chkDescontoPadrao");
    chkDescontoPadrao->setGeometry(24, 344, 440, 24);
    lblDesconto = Nomeado(new QLabel(QStringLiteral("Desconto máximo"), conteudo), "lblDesconto");
    lblDesconto->setGeometry(24, 376, 200, 20);
    edtDesconto = Nomeado(new TCampoTexto(conteudo), "edtDesconto");
    edtDesconto->setGeometry(24, 400, 96, 36);
    lblPercentualDesconto = Nomeado(new QLabel(QStringLiteral("%"), conteudo), "lblPercentualDesconto");
    lblPercentualDesconto->setGeometry(152, 408, 24, 20);
    lblAjudaDesconto =
        Nomeado(new QLabel(QStringLiteral("Desmarque o padrão para definir um limite exclusivo "
                                          "para este preço. Zero impede desconto."),
                           conteudo),
                "lblAjudaDesconto");
    lblAjudaDesconto->setWordWrap(true);
    lblAjudaDesconto->setGeometry(24, 440, 640, 44);
    lblAjudaGeral =
        Nomeado(new QLabel(QStringLiteral("Altere o acréscimo, o preço ou a margem. O último campo "
                                          "alterado define como o preço foi formado."),
                           conteudo),
                "lblAjudaGeral");
    lblAjudaGeral->setWordWrap(true);
    lblAjudaGeral->setGeometry(24, 136, 640, 20);
    lblAjudaGeral->hide();

    // textChanged also fires on setText, unlike textEdited, so the guard is what separates typing
    // from the form's own writes. Without it, refreshing the percentages would mark them as
    // modified and leaving the field would form the price again.
    connect(edtAcrescimo, &QLineEdit::textChanged, this, [this] {
        if (!FAtualizandoCampos)
            FAcrescimoModificado = true;
    });
    connect(edtMargem, &QLineEdit::textChanged, this, [this] {
        if (!FAtualizandoCampos)
            FMargemModificada = true;
    });
    connect(edtPreco, &QLineEdit::textChanged, this, [this] {
        if (!FAtualizandoCampos)
            FPrecoModificado = true;
    });
    // Leaving a field applies what it holds; its refusal's own message box is not leaving it.
    AoDeixarCampo(edtAcrescimo, [this] { SairAcrescimo(); });
    AoDeixarCampo(edtMargem, [this] { SairMargem(); });
    AoDeixarCampo(edtPreco, [this] { SairPreco(); });
    connect(btnAplicarSugestao, &QPushButton::clicked, this, &TProdutoPrecoForm::AplicarSugestao);
    connect(chkDescontoPadrao, &QCheckBox::toggled, this, &TProdutoPrecoForm::DescontoPadraoAlterado);
}

void TProdutoPrecoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(
        QStringLiteral("Altere o acréscimo, o preço ou a margem para formar o valor de venda."));
    CriarReguaConteudo();
}

void TProdutoPrecoForm::AoFicarPronto()
{
    TfrmFormBaseAuxiliar::AoFicarPronto();
    AplicarVisualBotao(btnAplicarSugestao, false, false);
}

void TProdutoPrecoForm::MostrarPreco(const TProdutoPreco &APreco, bool ANovo,
                                     const QList<TTabelaPreco> &ATabelas,
                                     const TNumeroDecimal &ACustoApresentacao,
                                     const QString &ADescricaoApresentacao)
{
    // Held up for the whole load, so that filling the fields raises no modified flag and setting
    // the discount check box doesn't take the focus.
    FAtualizandoCampos = true;
    if (!ADescricaoApresentacao.isEmpty())
        lblSubtitulo()->setText(ADescricaoApresentacao);
    FTabelas = ATabelas;
    // Rounded once here, half to even, and used in this form for every calculation. PrecoDigitado
    // stores this rounded cost with the formation, so a later comparison between stored and
    // current cost doesn't differ just by extra decimals.
    FCustoApresentacao = ACustoApresentacao.Arredondar(CasasCustoProduto, maMeioParaPar);
    FCustoFormacaoOriginal = APreco.CustoApresentacaoFormacao;
    // A type of 0 means no formation was recorded and is treated as a manual price.
    FTipoFormacao = APreco.TipoFormacao == 0 ? TipoFormacaoManual : APreco.TipoFormacao;
    FPercentualFormacao = APreco.PercentualFormacao;
    // A new price must always record its formation. An existing one keeps the recorded formation
    // until the user applies a field or the suggestion.
    FFormacaoAlterada = ANovo;

    int idPadrao = 0;
    // When several tables are marked as default, the first in the list wins.
    for (const TTabelaPreco &tabela : ATabelas)
        if (tabela.TabelaPadrao && idPadrao == 0)
            idPadrao = tabela.Id;
    if (APreco.IdTabelaPreco > 0) {
        // The tables offered are the active ones; a price set in a table deactivated since then stays in
        // it, listed as the price read it and marked, so it can still be changed and saved.
        PreencherComboComGuardado(cbxTabela, ItensPorId(ATabelas), APreco.IdTabelaPreco,
                                  APreco.DescricaoTabelaPreco, QStringLiteral("Tabela de preço %d"));
    } else {
        PreencherComboPorId(cbxTabela, ItensPorId(ATabelas));
        if (ANovo && idPadrao != 0)
            SelecionarComboPorId(cbxTabela, idPadrao);
    }

    // Zero is shown as an empty field, both for the price and for the cost.
    edtPreco->setText(APreco.PrecoVenda > TNumeroDecimal::Zero() ? Texto(APreco.PrecoVenda) : QString());
    edtCusto->setText(FCustoApresentacao > TNumeroDecimal::Zero() ? Texto(FCustoApresentacao) : QString());

    // An absent maximum discount means the company default applies, which differs from a stored
    // zero: zero is a limit of its own and is shown as a value with the box unchecked.
    const bool padrao = ANovo || !APreco.DescontoMaximo.TemValor();
    chkDescontoPadrao->setChecked(padrao);
    edtDesconto->setText(padrao ? QString() : Texto(APreco.DescontoMaximo.Valor()));
    // Called directly because toggled is emitted only when the state really changes; if the box
    // already had the right state, the discount controls would not be updated.
    DescontoPadraoAlterado();

    // The table can be chosen only while the price is new; an existing price stays in its table.
    cbxTabela->setEnabled(ANovo && ATabelas.size() > 1);
    // Counts the combo's entries rather than ATabelas, since the price's own inactive table may
    // have been added to the list.
    const bool variasTabelas = cbxTabela->count() > 1;
    lblTabela->setVisible(variasTabelas);
    cbxTabela->setVisible(variasTabelas);
    // With a single entry there is nothing to choose, so the row is removed. From the positions in
    // CriarControles the distance is 88 - 12 = 76, and the panel shrinks from 492 to 416. The
    // distance is read before the loop because the loop moves lblCusto itself.
    if (!variasTabelas) {
        // The controls below take the table's place.
        const int distancia = lblCusto->y() - lblTabela->y();
        for (QObject *filho : pnlConteudoPrincipal()->children())
            if (auto *controle = qobject_cast<QWidget *>(filho);
                controle && controle != lblTabela && controle != cbxTabela && controle->y() >= lblCusto->y())
                controle->move(controle->x(), controle->y() - distancia);
        pnlConteudoPrincipal()->setFixedHeight(pnlConteudoPrincipal()->height() - distancia);
    }
    // Lowered before the refresh: from here on, a change in the fields counts as typing, and
    // EscreverCampo raises the guard again for its own writes.
    FAtualizandoCampos = false;
    AtualizarExibicao();
}

void TProdutoPrecoForm::DescontoPadraoAlterado()
{
    // The discount text isn't cleared when the box is checked again; it only becomes disabled, and
    // PrecoDigitado ignores it while the default is in use.
    const bool proprio = !chkDescontoPadrao->isChecked();
    edtDesconto->setEnabled(proprio);
    lblDesconto->setEnabled(proprio);
    lblPercentualDesconto->setEnabled(proprio);
    if (proprio && !FAtualizandoCampos)
        edtDesconto->setFocus();
}

void TProdutoPrecoForm::EscreverCampo(TCampoTexto *ACampo, const QString &ATexto)
{
    // Restores the previous value instead of setting false, so a call made while the guard is
    // already up doesn't lower it too early.
    const bool anterior = FAtualizandoCampos;
    FAtualizandoCampos = true;
    ACampo->setText(ATexto);
    FAtualizandoCampos = anterior;
}

TNumeroDecimal TProdutoPrecoForm::PrecoDoCampo() const
{
    TNumeroDecimal preco;
    if (!LerDigitado(edtPreco->text(), preco))
        return TNumeroDecimal::Zero();
    return preco;
}

// Brings the whole dialog in line with the price text and the formation members. It ends every
// accepted change and the initial load, and is the place where the three modified flags are
// cleared.
void TProdutoPrecoForm::AtualizarExibicao()
{
    const TNumeroDecimal zero = TNumeroDecimal::Zero();
    const bool temCusto = FCustoApresentacao > zero;
    // Without a cost neither percentage has a base, so only the price can be typed.
    edtAcrescimo->setEnabled(temCusto);
    edtMargem->setEnabled(temCusto);
    const TNumeroDecimal preco = PrecoDoCampo();
    // With a cost of 10 and a price of 12.50, the mark-up shown is 25 and the margin 20. These are
    // display values; the percentage that formed the price stays in FPercentualFormacao.
    if (temCusto && preco > zero) {
        EscreverCampo(edtAcrescimo, Texto(AcrescimoDoPreco(preco, FCustoApresentacao)));
        EscreverCampo(edtMargem, Texto(MargemDoPreco(preco, FCustoApresentacao)));
    } else {
        EscreverCampo(edtAcrescimo, QString());
        EscreverCampo(edtMargem, QString());
    }
    // Cleared after the writes above, so the fields now agree and leaving one without typing does
    // nothing.
    FAcrescimoModificado = false;
    FMargemModificada = false;
    FPrecoModificado = false;

    lblContextoCusto->setVisible(true);
    btnAplicarSugestao->hide();
    if (!temCusto) {
        lblContextoCusto->setText(QStringLiteral("Custo ainda não informado."));
        lblStatus->setText(QStringLiteral("Sem custo, informe diretamente o preço de venda."));
        return;
    }
    lblContextoCusto->setText(QStringLiteral("Custo atual da apresentação selecionada."));
    const bool formado = FTipoFormacao == TipoFormacaoAcrescimo || FTipoFormacao == TipoFormacaoMargem;
    // A suggestion needs a price formed by a percentage and a known formation cost that differs
    // from today's. A manual price has no rule to repeat, so it gets none.
    if (formado && FCustoFormacaoOriginal > zero && FCustoFormacaoOriginal != FCustoApresentacao) {
        // A margin of 100% or more cannot form a price: the stored formation then offers no suggestion.
        if (FTipoFormacao == TipoFormacaoAcrescimo || FPercentualFormacao < Cem()) {
            // For example, a price of 12.50 formed with a 25% mark-up on 10 gives a suggestion of
            // 15 when the cost is now 12. The price field keeps 12.50 until the button is pressed.
            const TNumeroDecimal sugerido =
                PrecoDaFormacao(FTipoFormacao, FPercentualFormacao, FCustoApresentacao);
            lblStatus->setText(Formatar(
                QStringLiteral("O custo usado era R$ %s. Para manter %s de %s%%, o preço sugerido é R$ %s. "
                               "O preço atual não foi alterado."),
                Texto(FCustoFormacaoOriginal),
                FTipoFormacao == TipoFormacaoAcrescimo ? QStringLiteral("acréscimo")
                                                       : QStringLiteral("margem"),
                Texto(FPercentualFormacao), Texto(sugerido)));
            btnAplicarSugestao->show();
            btnAplicarSugestao->setEnabled(true);
            return;
        }
    }
    // Reached when the cost hasn't changed, no formation cost is known, the price is manual or the
    // stored margin can't form a price.
    switch (FTipoFormacao) {
    case TipoFormacaoAcrescimo:
        lblStatus->setText(Formatar(QStringLiteral("Formado com acréscimo de %s%% sobre o custo."),
                                    Texto(FPercentualFormacao)));
        break;
    case TipoFormacaoMargem:
        lblStatus->setText(Formatar(QStringLiteral("Formado com margem de %s%% sobre a venda."),
                                    Texto(FPercentualFormacao)));
        break;
    default:
        lblStatus->setText(
            QStringLiteral("Preço informado manualmente. Acréscimo e margem são informativos."));
        break;
    }
}

void TProdutoPrecoForm::Recusar(QWidget *ACampo, const QString &AMensagem)
{
    // The focus is set before the throw, since nothing after it runs. A null or disabled field is
    // skipped, as a disabled widget can't take the focus.
    if (ACampo && ACampo->isEnabled())
        ACampo->setFocus();
    throw EInvalidOperation(AMensagem);
}

void TProdutoPrecoForm::AplicarPercentual(int ATipo, TCampoTexto *ACampo, const QString &AMensagemSemCusto,
                                          const QString &AMensagemInvalida)
{
    // All checks come before the first assignment, so a refusal leaves the formation, the price
    // and the modified flag as they were, and the next exit or confirmation tries again.
    if (!(FCustoApresentacao > TNumeroDecimal::Zero()))
        Recusar(nullptr, AMensagemSemCusto);
    TNumeroDecimal percentual;
    // A margin is a share of the sale price, so at 100% nothing would be left to cover the cost
    // and no price exists. A mark-up has no such ceiling: 150% on a cost of 10 gives 25.
    if (!LerDigitado(ACampo->text(), percentual) || percentual < TNumeroDecimal::Zero() ||
        (ATipo == TipoFormacaoMargem && percentual >= Cem()))
        Recusar(ACampo, AMensagemInvalida);
    FTipoFormacao = ATipo;
    FPercentualFormacao = percentual;
    // The formation is now based on today's cost, which also makes the refresh below drop a
    // pending suggestion.
    FCustoFormacaoOriginal = FCustoApresentacao;
    FFormacaoAlterada = true;
    // Written through EscreverCampo so that the calculated price isn't taken for a typed one,
    // which would turn the formation into manual when the price field is left.
    EscreverCampo(edtPreco, Texto(PrecoDaFormacao(ATipo, percentual, FCustoApresentacao)));
    AtualizarExibicao();
}

void TProdutoPrecoForm::SairAcrescimo()
{
    // Just passing through the field must not change anything; otherwise tabbing across the dialog
    // would replace a manual formation with the displayed percentage.
    if (!FAcrescimoModificado)
        return;
    AplicarPercentual(TipoFormacaoAcrescimo, edtAcrescimo,
                      QStringLiteral("Informe o custo antes de calcular pelo acréscimo."),
                      QStringLiteral("Informe um acréscimo maior ou igual a zero."));
}

void TProdutoPrecoForm::SairMargem()
{
    if (!FMargemModificada)
        return;
    AplicarPercentual(TipoFormacaoMargem, edtMargem,
                      QStringLiteral("Informe o custo antes de calcular pela margem."),
                      QStringLiteral("Informe uma margem maior ou igual a zero e menor que 100%."));
}

void TProdutoPrecoForm::SairPreco()
{
    if (!FPrecoModificado)
        return;
    TNumeroDecimal preco;
    if (!LerDigitado(edtPreco->text(), preco) || !(preco > TNumeroDecimal::Zero()))
        Recusar(edtPreco, QStringLiteral("Informe um preço de venda maior que zero."));
    // A typed price drops the earlier percentage, so a later cost change no longer brings up a
    // suggestion for it.
    FTipoFormacao = TipoFormacaoManual;
    FPercentualFormacao = TNumeroDecimal::Zero();
    FCustoFormacaoOriginal = FCustoApresentacao;
    FFormacaoAlterada = true;
    // Puts the accepted value back in the regional format before the percentages are derived from
    // it.
    EscreverCampo(edtPreco, Texto(preco));
    AtualizarExibicao();
}

void TProdutoPrecoForm::AplicarSugestao()
{
    // Type and percentage stay the same; only the price and the cost it rests on move to today's.
    // The two costs are then equal, so the refresh hides the button.
    EscreverCampo(edtPreco, Texto(PrecoDaFormacao(FTipoFormacao, FPercentualFormacao, FCustoApresentacao)));
    FCustoFormacaoOriginal = FCustoApresentacao;
    FFormacaoAlterada = true;
    AtualizarExibicao();
}

void TProdutoPrecoForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    // A field still being typed in is applied as if it had been left; the flags stay up when it refuses.
    if (FAcrescimoModificado)
        SairAcrescimo();
    // Each flag is tested anew because a successful step clears all three. If several are up, the
    // first in this order is applied and the others are dropped with the refresh.
    if (FMargemModificada)
        SairMargem();
    if (FPrecoModificado)
        SairPreco();
    // Runs after the pending fields, so the checks see the final price rather than the one from
    // before the last typing.
    if (cbxTabela->currentIndex() < 0)
        Recusar(cbxTabela, QStringLiteral("Informe a tabela de preço."));
    if (!(PrecoDoCampo() > TNumeroDecimal::Zero()))
        Recusar(edtPreco, QStringLiteral("Informe um preço de venda maior que zero."));
    if (!chkDescontoPadrao->isChecked()) {
        TNumeroDecimal desconto;
        // Both ends are accepted: 0 forbids any discount and 100 allows the full price.
        if (!LerDigitado(edtDesconto->text(), desconto) || desconto < TNumeroDecimal::Zero() ||
            desconto > Cem())
            Recusar(edtDesconto, QStringLiteral("Informe um desconto máximo entre 0% e 100%."));
    }
}

TProdutoPreco TProdutoPrecoForm::PrecoDigitado(const TProdutoPreco &AOriginal, bool ANovo) const
{
    // Starts from a copy, so whatever this dialog doesn't edit passes through unchanged.
    TProdutoPreco preco = AOriginal;
    // A table no longer offered is the price's own: it stays as the price read it.
    const qint64 idTabela = LerIdSelecionadoCombo(cbxTabela);
    for (const TTabelaPreco &tabela : FTabelas)
        if (tabela.Id == idTabela) {
            preco.IdTabelaPreco = tabela.Id;
            preco.DescricaoTabelaPreco = tabela.Descricao;
            preco.TabelaPadrao = tabela.TabelaPadrao;
            break;
        }
    preco.PrecoVenda = PrecoDoCampo();
    if (chkDescontoPadrao->isChecked()) {
        preco.DescontoMaximo = TNumeroDecimalOpcional::Ausente();
    } else {
        TNumeroDecimal desconto;
        // The result of the read isn't tested here: AntesDeConfirmar must have accepted the text
        // first.
        LerDigitado(edtDesconto->text(), desconto);
        preco.DescontoMaximo = TNumeroDecimalOpcional::DeValor(desconto);
    }
    // If the formation wasn't touched, the old cost is kept on purpose, even when only the
    // discount changed. Storing today's cost would make the price look formed on it, and the
    // suggestion would not appear the next time.
    if (ANovo || FFormacaoAlterada) {
        preco.TipoFormacao = FTipoFormacao;
        preco.PercentualFormacao = FPercentualFormacao;
        preco.CustoApresentacaoFormacao = FCustoApresentacao;
    }
    preco.Estado = EstadoAposEdicao(AOriginal.Estado, ANovo, eprNovo, eprAlterado);
    return preco;
}
