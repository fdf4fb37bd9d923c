/*
 * Maintains payment conditions: listing, editing and saving them with their sale-day ranges, the
 * instalments of each range, the accepted payment methods and the early-payment discounts.
 * MostrarRegistro copies a record into the fields and into FFaixas and FAntecipacoes; the button
 * handlers change those two lists in memory and redraw the grids, and GravarRegistro sends
 * everything together. FIndiceFaixa says which range the instalment grid shows, so a change to the
 * ranges has to go through AtualizarGradeFaixas, which corrects the index and then refreshes the
 * instalments and the summaries. The payment methods must be loaded before a record is shown,
 * because their names come from FFormasDisponiveis.
 */
#include "catalog/condicao_pagamento_form.h"

#include "catalog/condicao_pagamento_antecipacao_form.h"
#include "catalog/condicao_pagamento_faixa_form.h"
#include "catalog/condicao_pagamento_parcela_form.h"
#include "catalog/condicao_pagamento_regras.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/validacao.h"

#include <QLabel>
#include <QListWidgetItem>
#include <QTableWidget>

namespace {

// Shows the number in the regional format with a percent sign, for grid cells only; the edit
// fields take the number without the sign.
QString TextoPercentual(const TNumeroDecimal &AValor)
{
    return AValor.ParaTextoFormatado(FormatSettings()) + QLatin1Char('%');
}

QString TextoDias(int ADias)
{
    return Formatar(QStringLiteral("%d dia(s)"), ADias);
}

} // namespace

// AContexto is copied into FAPI and moved into FFormaAPI. Members are initialised in the order the
// class declares them, so FAPI has to be declared before FFormaAPI, or it would receive an emptied
// pointer.
TCondicaoPagamentoForm::TCondicaoPagamentoForm(QWidget *AOwner, THTTP *AHTTP,
                                               std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TCondicaoPagamento>(AOwner)
    , FAPI(AHTTP, AContexto)
    , FFormaAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.TituloSingular = QStringLiteral("Condição de pagamento");
    textos.NovoRegistro = QStringLiteral("Nova condição de pagamento");
    textos.SelecioneRegistro = QStringLiteral("Selecione uma condição de pagamento.");
    textos.Excluido = QStringLiteral("Condição de pagamento excluída com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("A condição de pagamento não está em edição.");
    textos.Carregados = QStringLiteral("%d condição(ões) de pagamento carregada(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhuma condição de pagamento encontrada.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(880);
    using C = TColunaCadastro<TCondicaoPagamento>;
    DefinirColunas({C::Codigo(QStringLiteral("Código"), 90),
                    C::TextoDe(QStringLiteral("Descrição"), 430, &TCondicaoPagamento::Descricao),
                    // The minimum and the tolerance are numbers: right-aligned.
                    C{{QStringLiteral("Valor mínimo"), 180},
                      [](const TCondicaoPagamento &ACondicao) {
                          return ACondicao.ValorMinimoVenda.ParaTextoFormatado(FormatSettings());
                      },
                      {}}
                        .Alinhada(Qt::AlignRight),
                    C{{QStringLiteral("Tolerância"), 160},
                      [](const TCondicaoPagamento &ACondicao) { return TextoDias(ACondicao.DiasTolerancia); },
                      {}}
                        .Alinhada(Qt::AlignRight),
                    C::SeloDe(QStringLiteral("Ativa"), 90, &TCondicaoPagamento::Ativo)},
                   1);
}

TCondicaoPagamentoForm::~TCondicaoPagamentoForm() = default;

TDescritorPagina TCondicaoPagamentoForm::Descritor()
{
    return {QStringLiteral("condicoes-pagamento"), QStringLiteral("Condições de Pagamento"),
            QStringLiteral("CONDICAO_PAGAMENTO")};
}

// Builds the sections from top to bottom and then connects them. Other methods reach the ranges
// section as Secoes().at(1), so it has to remain the second section created; a new section placed
// before it would be shown and hidden in its stead.
void TCondicaoPagamentoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(QStringLiteral("Descrição"),
                         QStringLiteral("Informe uma descrição e pressione F5 para pesquisar."));

    FSecaoDados =
        CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados da condição de pagamento"), 156);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 600, 36);
    edtDescricao->DefinirLimiteDigitacao(100);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativa"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(648, 38, 120, 24);
    lblValorMinimo = Nomeado(new QLabel(QStringLiteral("Valor mínimo da venda"), conteudo), "lblValorMinimo");
    lblValorMinimo->setGeometry(24, 76, 180, 20);
    edtValorMinimo = Nomeado(new TCampoTexto(conteudo), "edtValorMinimo");
    edtValorMinimo->setGeometry(24, 100, 180, 36);
    edtValorMinimo->DefinirLimiteDigitacao(18);
    lblDiasTolerancia =
        Nomeado(new QLabel(QStringLiteral("Dias de tolerância"), conteudo), "lblDiasTolerancia");
    lblDiasTolerancia->setGeometry(220, 76, 140, 20);
    edtDiasTolerancia = Nomeado(new TCampoTexto(conteudo), "edtDiasTolerancia");
    edtDiasTolerancia->setGeometry(220, 100, 120, 36);
    SomenteDigitosAoDigitar(edtDiasTolerancia, 4);
    chkUsaFaixas =
        Nomeado(new TCampoMarcacao(QStringLiteral("Vencimentos mudam conforme o dia da venda"), conteudo),
                "chkUsaFaixas");
    chkUsaFaixas->setGeometry(380, 106, 450, 24);

    FSecaoFaixas = new TSecaoLinhas(
        CriarSecaoEdicao(QStringLiteral("SecaoFaixas"), QStringLiteral("Faixas por dia da venda"), 176),
        QStringLiteral("Faixas"),
        {{QStringLiteral("Vendas até o dia"), 260}, ColunaGradeADireita(QStringLiteral("Parcelas"), 200)}, 0,
        {QStringLiteral("Adicionar faixa"), QStringLiteral("Alterar o dia limite da faixa selecionada"),
         QStringLiteral("Excluir a faixa selecionada")},
        this);
    FSecaoParcelas = new TSecaoLinhas(
        CriarSecaoEdicao(QStringLiteral("SecaoParcelas"), QStringLiteral("Parcelas da faixa"), 216),
        QStringLiteral("Parcelas"),
        {{QStringLiteral("Parcela"), 120},
         ColunaGradeADireita(QStringLiteral("Dias"), 220),
         ColunaGradeADireita(QStringLiteral("Percentual"), 220),
         ColunaGradeADireita(QStringLiteral("Dia fixo"), 200)},
        0,
        {QStringLiteral("Adicionar parcela"), QStringLiteral("Alterar a parcela selecionada"),
         QStringLiteral("Excluir a parcela selecionada")},
        this);
    const TSecaoEdicao secaoFormas =
        CriarSecaoEdicao(QStringLiteral("SecaoFormas"), QStringLiteral("Formas de pagamento aceitas"), 196);
    // This section has no columns and no button texts: its content is the check list placed below,
    // and the section object serves for the title and the summary.
    FSecaoFormas = new TSecaoLinhas(secaoFormas, QStringLiteral("Formas"), {}, 0, {}, this);
    lblAjudaFormas = CriarTextoAjuda(
        secaoFormas.Conteudo, "lblAjudaFormas",
        QStringLiteral("Nenhuma marcada significa que a condição aceita todas as formas de pagamento."));
    lblAjudaFormas->setGeometry(24, 8, 800, 20);
    lstFormas = Nomeado(new TCampoListaMarcacao(secaoFormas.Conteudo), "lstFormas");
    lstFormas->setGeometry(24, 36, 800, 148);
    FSecaoAntecipacao = new TSecaoLinhas(
        CriarSecaoEdicao(QStringLiteral("SecaoAntecipacao"), QStringLiteral("Desconto por antecipação"), 176),
        QStringLiteral("Antecipacao"),
        {{QStringLiteral("Dias antes do vencimento"), 280},
         ColunaGradeADireita(QStringLiteral("Desconto"), 220)},
        0,
        {QStringLiteral("Adicionar desconto por antecipação"),
         QStringLiteral("Alterar o desconto selecionado"), QStringLiteral("Excluir o desconto selecionado")},
        this);

    connect(FSecaoFaixas, &TSecaoLinhas::Adicionar, this, &TCondicaoPagamentoForm::btnAdicionarFaixasClick);
    connect(FSecaoFaixas, &TSecaoLinhas::Alterar, this, &TCondicaoPagamentoForm::btnAlterarFaixasClick);
    connect(FSecaoFaixas, &TSecaoLinhas::Remover, this, &TCondicaoPagamentoForm::btnRemoverFaixasClick);
    // The selected row becomes the range whose instalments are shown. A row of -1 is accepted: the
    // instalment grid is then emptied and its summary says that no range is selected.
    connect(FSecaoFaixas, &TSecaoLinhas::LinhaSelecionada, this, [this](int ALinha) {
        FIndiceFaixa = ALinha;
        AtualizarGradeParcelas();
    });
    connect(FSecaoParcelas, &TSecaoLinhas::Adicionar, this,
            &TCondicaoPagamentoForm::btnAdicionarParcelasClick);
    connect(FSecaoParcelas, &TSecaoLinhas::Alterar, this, &TCondicaoPagamentoForm::btnAlterarParcelasClick);
    connect(FSecaoParcelas, &TSecaoLinhas::Remover, this, &TCondicaoPagamentoForm::btnRemoverParcelasClick);
    connect(FSecaoAntecipacao, &TSecaoLinhas::Adicionar, this,
            &TCondicaoPagamentoForm::btnAdicionarAntecipacaoClick);
    connect(FSecaoAntecipacao, &TSecaoLinhas::Alterar, this,
            &TCondicaoPagamentoForm::btnAlterarAntecipacaoClick);
    connect(FSecaoAntecipacao, &TSecaoLinhas::Remover, this,
            &TCondicaoPagamentoForm::btnRemoverAntecipacaoClick);
    // The marks are not copied to a member; FormasMarcadas reads them from the list when needed,
    // so a click only has to refresh the summary.
    connect(lstFormas, &TCampoListaMarcacao::CliqueMarcacao, this, [this] { AtualizarResumos(); });
    // QCheckBox::toggled also fires when code changes the box, not just on a user's click, so
    // MostrarRegistro can reach AoMudarUsaFaixas too.
    connect(chkUsaFaixas, &QCheckBox::toggled, this, &TCondicaoPagamentoForm::AoMudarUsaFaixas);
    DefinirCampoInicial(edtDescricao);
}

void TCondicaoPagamentoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

// The summaries come after the sections are mounted. Visibility is set here because no toggled
// signal may have come from the box yet.
void TCondicaoPagamentoForm::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    FSecaoFaixas->Montar(false);
    FSecaoParcelas->Montar(false);
    FSecaoFormas->Montar(true);
    FSecaoAntecipacao->Montar(true);
    // The ranges section shows only while the option is on.
    Secoes().at(1).Secao->setVisible(chkUsaFaixas->isChecked());
    AtualizarResumos();
}

void TCondicaoPagamentoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
    // An empty optional means that the text could not be read as an accepted number. An empty
    // field passes, since it counts as zero.
    Validacao()->Regra(edtValorMinimo, QStringLiteral("Informe um valor mínimo válido, a partir de zero."),
                       [this] { return ValorMinimoDigitado().has_value(); });
    // Unreadable text arrives as -1 and fails, while an empty field arrives as 0 and passes.
    Validacao()->Regra(edtDiasTolerancia, QStringLiteral("Informe os dias de tolerância, a partir de zero."),
                       [this] { return DiasToleranciaDigitados() >= 0; });
    // Checks the whole of FFaixas, not just the range on screen, so a range that is not selected
    // can also hold back the save. Instalments of 50 and 50 meet the rule; three of 33.33 add up
    // to 99.99 and do not. The message is tied to the instalment grid because the ranges section
    // may be hidden.
    Validacao()->Regra(FSecaoParcelas->Grade(),
                       QStringLiteral("Cada faixa precisa de parcelas somando exatamente 100%."),
                       [this] { return FaixasSomamCemPorCento(FFaixas); });
}

// Text fields become read-only, so their content can still be selected and copied, while the check
// boxes and the check list are disabled. The loop leaves out FSecaoFormas because that section was
// given no buttons.
void TCondicaoPagamentoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    FEditorSomenteLeitura = ASomenteLeitura;
    edtDescricao->setReadOnly(ASomenteLeitura);
    edtValorMinimo->setReadOnly(ASomenteLeitura);
    edtDiasTolerancia->setReadOnly(ASomenteLeitura);
    chkUsaFaixas->setEnabled(!ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    lstFormas->setEnabled(!ASomenteLeitura);
    // The grids stay usable for looking through the ranges.
    for (TSecaoLinhas *secao : {FSecaoFaixas, FSecaoParcelas, FSecaoAntecipacao})
        secao->DefinirBotoesHabilitados(!ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

// Fetches the payment methods once and keeps them for the records opened later. An empty answer is
// not remembered as loaded, so the next call asks again.
void TCondicaoPagamentoForm::CarregarFormas()
{
    if (!FFormasDisponiveis.isEmpty())
        return;
    const TProcessamento processamento(*this);
    // Inactive ones too: a term may still accept one, and it must stay so when the term is saved.
    FFormasDisponiveis = FFormaAPI.Listar(QString(), false);
}

// The methods come first because showing the record ends in PreencherFormas, which looks up their
// descriptions. If the listing throws, the record is not loaded at all.
void TCondicaoPagamentoForm::CarregarRegistro()
{
    CarregarFormas();
    TfrmCadastro::CarregarRegistro();
}

// A new record goes through the same order: the check list needs the active methods to offer.
void TCondicaoPagamentoForm::PrepararNovo()
{
    CarregarFormas();
    TfrmCadastro::PrepararNovo();
}

// Builds two lists: the active methods, which can be offered to anyone, and the methods this
// condition already accepts, active or not. An accepted method that has since become inactive is
// therefore still passed to the check list.
void TCondicaoPagamentoForm::PreencherFormas(const QList<int> &AIdsAceitos)
{
    QList<TComboSelecaoPorIdItem> ativas;
    for (const TFormaPagamento &forma : std::as_const(FFormasDisponiveis))
        if (forma.Ativo)
            ativas.append({forma.Id, forma.Descricao});
    QList<TComboSelecaoPorIdItem> aceitas;
    for (const int id : AIdsAceitos) {
        QString descricao;
        for (const TFormaPagamento &forma : std::as_const(FFormasDisponiveis))
            if (forma.Id == id)
                descricao = forma.Descricao;
        // An id with no match in FFormasDisponiveis is added with an empty description instead of
        // being dropped, so the condition's own choice still reaches the list.
        aceitas.append({id, descricao});
    }
    PreencherListaMarcacaoPorId(lstFormas, ativas, aceitas, QStringLiteral("Forma de pagamento %d"));
    AtualizarResumos();
}

// An empty result stands for a condition that accepts every method, not for one that accepts none.
// GravarRegistro sends it that way and AtualizarResumos shows it as such.
QList<int> TCondicaoPagamentoForm::FormasMarcadas() const
{
    return IdsMarcadosLista(lstFormas);
}

QList<TCondicaoPagamento> TCondicaoPagamentoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The conditions arrive in a single answer, so there is no further page to ask for.
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

// Reads the field under the limits set here: at most CasasValorMinimoCondicao decimal places, no
// negative number, and zero for an empty field. Text that breaks them leaves the optional empty,
// which the validation rule turns into a message.
std::optional<TNumeroDecimal> TCondicaoPagamentoForm::ValorMinimoDigitado() const
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasValorMinimoCondicao;
    opcoes.PermiteNegativo = false;
    opcoes.Vazio = nvZero;
    std::optional<TNumeroDecimal> valor;
    TentarLerNumeroDigitado(edtValorMinimo->text(), FormatSettings(), opcoes, valor);
    return valor;
}

int TCondicaoPagamentoForm::DiasToleranciaDigitados() const
{
    const QString texto = Trim(edtDiasTolerancia->text());
    // Empty and unreadable text have to differ: empty means no tolerance and gives 0, while
    // unreadable text gives -1, a value the validation rule refuses.
    return texto.isEmpty() ? 0 : LerInteiroDigitado(texto, -1);
}

// Gathers the fields and the lists held in memory into one record. The ranges and discounts go as
// complete lists, so an item removed on screen is simply absent from what is sent.
TCondicaoPagamento TCondicaoPagamentoForm::GravarRegistro(bool AInclusao)
{
    TCondicaoPagamentoGravacao dados;
    dados.Descricao = edtDescricao->text();
    // The fallback to zero only matters for text that fails to read, which the rule on this field
    // refuses.
    dados.ValorMinimoVenda = ValorMinimoDigitado().value_or(TNumeroDecimal::Zero());
    dados.DiasTolerancia = DiasToleranciaDigitados();
    dados.Ativo = chkAtivo->isChecked();
    // A new record has no earlier version and sends 0; an update sends back the version that was
    // read with the record.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    dados.FormasAceitas = FormasMarcadas();
    dados.Antecipacoes = FAntecipacoes;
    dados.Faixas = FFaixas;
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// Fills the page from a record, and the order matters. The lists and FIndiceFaixa are replaced
// before the check box is touched, because changing the box can run AoMudarUsaFaixas at once, and
// with the former record's ranges still in FFaixas it could ask to discard them.
void TCondicaoPagamentoForm::MostrarRegistro(const TCondicaoPagamento &ACondicao)
{
    edtDescricao->setText(ACondicao.Descricao);
    edtValorMinimo->setText(ACondicao.ValorMinimoVenda.ParaTextoFormatado(FormatSettings()));
    edtDiasTolerancia->setText(QString::number(ACondicao.DiasTolerancia));
    chkAtivo->setChecked(ACondicao.Ativo);
    FFaixas = ACondicao.Faixas;
    FAntecipacoes = ACondicao.Antecipacoes;
    GarantirFaixaFinalOrdenada(FFaixas);
    FIndiceFaixa = 0;
    // The lists first: turning the option off with a single range asks nothing.
    chkUsaFaixas->setChecked(FFaixas.size() > 1);
    // setChecked emits nothing when the box already has that state, so the visibility is set here
    // for that case as well.
    Secoes().at(1).Secao->setVisible(chkUsaFaixas->isChecked());
    // Also refreshes the summaries, which already read the new ranges and discounts; the grids
    // themselves are filled by the two calls after it.
    PreencherFormas(ACondicao.FormasAceitas);
    AtualizarGradeFaixas();
    AtualizarGradeAntecipacoes();
}

// Clears by showing a blank record, so a new condition takes the same path as a loaded one. It
// starts active, with zero amounts and no methods marked.
void TCondicaoPagamentoForm::LimparEditores()
{
    TCondicaoPagamento nova;
    nova.Ativo = true;
    MostrarRegistro(nova);
}

// Turning the option on only reveals the section, and the user adds ranges from there. Turning it
// off with two or more ranges destroys data, so it asks first and then keeps a single range.
void TCondicaoPagamentoForm::AoMudarUsaFaixas(bool AMarcado)
{
    QWidget *secao = Secoes().at(1).Secao;
    if (AMarcado) {
        secao->setVisible(true);
        return;
    }
    // With no range or only one there is nothing to discard, so the section is hidden without a
    // question.
    if (FFaixas.size() < 2) {
        secao->setVisible(false);
        return;
    }
    if (!Confirmar(this, QStringLiteral("Voltar para uma faixa só descarta as demais e as parcelas delas. "
                                        "Continuar?"))) {
        // On refusal the box goes back to checked while its signals are blocked, so this handler
        // is not entered again. The section was not hidden yet and the ranges are untouched.
        const QSignalBlocker bloqueio(chkUsaFaixas);
        chkUsaFaixas->setChecked(true);
        return;
    }
    // FaixaFinalMantida picks what survives from the old list before the assignment replaces it.
    // The index returns to 0, the only position left.
    FFaixas = {FaixaFinalMantida(FFaixas)};
    FIndiceFaixa = 0;
    AtualizarGradeFaixas();
    secao->setVisible(false);
}

// Redraws the ranges and everything that depends on them, so handlers that change ranges or
// instalments end here. It must run after FFaixas has its final content and order.
void TCondicaoPagamentoForm::AtualizarGradeFaixas()
{
    // An index that no longer fits moves to the first range, or to -1 when the list is empty. With
    // three ranges, 3 and -1 both become 0.
    if (FIndiceFaixa < 0 || FIndiceFaixa >= FFaixas.size())
        FIndiceFaixa = FFaixas.isEmpty() ? -1 : 0;
    QList<QStringList> linhas;
    // std::as_const keeps the loop from detaching the implicitly shared QList, which would copy it
    // just to read it.
    for (const TCondicaoPagamentoFaixa &faixa : std::as_const(FFaixas))
        linhas.append({EhFaixaFinal(faixa) ? QStringLiteral("Restante do mês")
                                           : Formatar(QStringLiteral("Até o dia %d"), faixa.DiaLimite),
                       Formatar(QStringLiteral("%d parcela(s)"), static_cast<int>(faixa.Parcelas.size()))});
    FSecaoFaixas->Preencher(linhas, FIndiceFaixa);
    AtualizarGradeParcelas();
}

// Shows the instalments of the range at FIndiceFaixa, or no rows when the index points to none. It
// runs both after an edit and when the user selects another range.
void TCondicaoPagamentoForm::AtualizarGradeParcelas()
{
    QList<QStringList> linhas;
    if (FIndiceFaixa >= 0 && FIndiceFaixa < FFaixas.size())
        for (const TCondicaoPagamentoParcela &parcela : std::as_const(FFaixas.at(FIndiceFaixa).Parcelas))
            linhas.append({QString::number(parcela.Numero),
                           parcela.DiasVencimento == 0 ? QStringLiteral("No dia da venda")
                                                       : TextoDias(parcela.DiasVencimento),
                           TextoPercentual(parcela.Percentual),
                           parcela.DiaFixoVencimento > 0
                               ? Formatar(QStringLiteral("Dia %d"), parcela.DiaFixoVencimento)
                               : QString()});
    const int linha = FSecaoParcelas->LinhaAtual();
    // Keeps the selected row where it was as far as the new list allows. With row 2 selected and
    // two rows left, the limits are 0 and 1, so row 1 is selected. The inner max keeps the upper
    // limit at 0 for an empty list, since std::clamp requires it not to be below the lower one.
    FSecaoParcelas->Preencher(linhas, std::clamp(linha, 0, std::max(0, static_cast<int>(linhas.size()) - 1)));
    AtualizarResumos();
}

void TCondicaoPagamentoForm::AtualizarGradeAntecipacoes()
{
    QList<QStringList> linhas;
    for (const TCondicaoPagamentoDescontoAntecipacao &antecipacao : std::as_const(FAntecipacoes))
        linhas.append(
            {TextoDias(antecipacao.DiasAntecipacao), TextoPercentual(antecipacao.PercentualDesconto)});
    const int linha = FSecaoAntecipacao->LinhaAtual();
    // Same row rule as in the instalment grid: a row beyond the end moves to the last one, and -1
    // moves to 0.
    FSecaoAntecipacao->Preencher(linhas,
                                 std::clamp(linha, 0, std::max(0, static_cast<int>(linhas.size()) - 1)));
    AtualizarResumos();
}

// Recomputes the four summaries from the lists and the marks, so it can be called after any change
// and in any order. The instalment total belongs to the selected range only, which lets the user
// see how far it is from 100%.
void TCondicaoPagamentoForm::AtualizarResumos()
{
    FSecaoFaixas->AtualizarResumo(Formatar(QStringLiteral("%d faixa(s)"), static_cast<int>(FFaixas.size())));
    if (FIndiceFaixa >= 0 && FIndiceFaixa < FFaixas.size()) {
        const TCondicaoPagamentoFaixa &faixa = FFaixas.at(FIndiceFaixa);
        FSecaoParcelas->AtualizarResumo(
            Formatar(QStringLiteral("%d parcela(s) · soma %s%%"), static_cast<int>(faixa.Parcelas.size()),
                     SomaPercentuais(faixa).ParaTextoFormatado(FormatSettings())));
    } else {
        FSecaoParcelas->AtualizarResumo(QStringLiteral("Nenhuma faixa selecionada"));
    }
    const int marcadas = static_cast<int>(FormasMarcadas().size());
    FSecaoFormas->AtualizarResumo(marcadas == 0
                                      ? QStringLiteral("Aceita todas")
                                      : Formatar(QStringLiteral("%d forma(s) aceita(s)"), marcadas));
    FSecaoAntecipacao->AtualizarResumo(
        Formatar(QStringLiteral("%d desconto(s)"), static_cast<int>(FAntecipacoes.size())));
}

// Collects the days a range may not repeat. AExceto is the position of the range being changed; -1
// matches no position and so returns the days of all ranges, as needed when adding one.
QList<int> TCondicaoPagamentoForm::DiasDasFaixas(int AExceto) const
{
    QList<int> dias;
    for (int i = 0; i < FFaixas.size(); ++i)
        if (i != AExceto)
            dias.append(FFaixas.at(i).DiaLimite);
    return dias;
}

// Returns a reference into FFaixas, not a copy, so changes through it alter the record being
// edited. Adding, removing or reordering ranges can leave it pointing at something else, so ask
// for it again afterwards.
TCondicaoPagamentoFaixa &TCondicaoPagamentoForm::FaixaSelecionada()
{
    if (FIndiceFaixa < 0 || FIndiceFaixa >= FFaixas.size())
        throw EInvalidOpException(QStringLiteral("Selecione uma faixa."));
    return FFaixas[FIndiceFaixa];
}

// Gives the selected row of the ranges grid for changing or removing, and throws when there is
// none or when it is the final range. The caller supplies the text for the final range, so each
// action explains its own refusal.
int TCondicaoPagamentoForm::LinhaFaixaNaoFinal(const QString &AMensagemFaixaFinal) const
{
    const int linha = FSecaoFaixas->LinhaAtual();
    if (linha < 0 || linha >= FFaixas.size())
        throw EInvalidOpException(QStringLiteral("Selecione uma faixa."));
    if (EhFaixaFinal(FFaixas.at(linha)))
        throw EInvalidOpException(AMensagemFaixaFinal);
    return linha;
}

// Needs a valid range first: without one, FaixaSelecionada throws its own message before the
// instalment row is looked at.
int TCondicaoPagamentoForm::IndiceParcelaSelecionada()
{
    const TCondicaoPagamentoFaixa &faixa = FaixaSelecionada();
    const int linha = FSecaoParcelas->LinhaAtual();
    if (linha < 0 || linha >= faixa.Parcelas.size())
        throw EInvalidOpException(QStringLiteral("Selecione uma parcela."));
    return linha;
}

int TCondicaoPagamentoForm::IndiceAntecipacaoSelecionada()
{
    const int linha = FSecaoAntecipacao->LinhaAtual();
    if (linha < 0 || linha >= FAntecipacoes.size())
        throw EInvalidOpException(QStringLiteral("Selecione um desconto por antecipação."));
    return linha;
}

void TCondicaoPagamentoForm::btnAdicionarFaixasClick()
{
    // Outside editing a click changes nothing; the other handlers for the ranges, instalments and
    // discounts begin with the same test.
    if (!EditandoRegistro())
        return;
    int dia = 0;
    if (!TCondicaoPagamentoFaixaForm::Execute(this, dia, DiasDasFaixas(-1)))
        return;
    // The new range has no instalments yet, so the rule that each range adds up to 100% holds back
    // the save until they are entered. It is appended at the end and GarantirFaixaFinalOrdenada
    // then puts the list in order.
    FFaixas.append(TCondicaoPagamentoFaixa{dia, {}});
    GarantirFaixaFinalOrdenada(FFaixas);
    AtualizarGradeFaixas();
}

void TCondicaoPagamentoForm::btnAlterarFaixasClick()
{
    if (!EditandoRegistro())
        return;
    const int linha = LinhaFaixaNaoFinal(
        QStringLiteral("A faixa que vai até o dia 31 é fixa: ela atende o restante do mês."));
    int dia = FFaixas.at(linha).DiaLimite;
    if (!TCondicaoPagamentoFaixaForm::Execute(this, dia, DiasDasFaixas(linha)))
        return;
    // Only the day changes and the instalments stay with the range. The list is put in order again
    // because the new day can move the range past another.
    FFaixas[linha].DiaLimite = dia;
    GarantirFaixaFinalOrdenada(FFaixas);
    AtualizarGradeFaixas();
}

void TCondicaoPagamentoForm::btnRemoverFaixasClick()
{
    if (!EditandoRegistro())
        return;
    const int linha = LinhaFaixaNaoFinal(
        QStringLiteral("A faixa que vai até o dia 31 não pode ser excluída: ela atende o restante do mês."));
    if (!Confirmar(this, QStringLiteral("Excluir a faixa também descarta as parcelas dela. Continuar?")))
        return;
    FFaixas.removeAt(linha);
    // The removed position may now hold another range, so the index is invalidated and
    // AtualizarGradeFaixas selects the first one.
    FIndiceFaixa = -1;
    AtualizarGradeFaixas();
}

void TCondicaoPagamentoForm::btnAdicionarParcelasClick()
{
    if (!EditandoRegistro())
        return;
    TCondicaoPagamentoFaixa &faixa = FaixaSelecionada();
    TCondicaoPagamentoParcela parcela;
    // Numbers start at 1: with two instalments present, the new one opens as number 3.
    parcela.Numero = static_cast<int>(faixa.Parcelas.size()) + 1;
    if (!TCondicaoPagamentoParcelaForm::Execute(this, parcela, true, PercentualRestante(faixa)))
        return;
    faixa.Parcelas.append(parcela);
    RenumerarParcelas(faixa.Parcelas);
    // The ranges grid shows the number of instalments, so it is redrawn too, and it refreshes the
    // instalment grid in turn.
    AtualizarGradeFaixas();
}

void TCondicaoPagamentoForm::btnAlterarParcelasClick()
{
    if (!EditandoRegistro())
        return;
    const int indice = IndiceParcelaSelecionada();
    // The dialog works on a copy, written back only after confirmation, so cancelling leaves the
    // range unchanged. The position is the same, so no renumbering is needed.
    TCondicaoPagamentoParcela parcela = FaixaSelecionada().Parcelas.at(indice);
    if (!TCondicaoPagamentoParcelaForm::Execute(this, parcela, false, TNumeroDecimal::Zero()))
        return;
    FaixaSelecionada().Parcelas[indice] = parcela;
    AtualizarGradeFaixas();
}

void TCondicaoPagamentoForm::btnRemoverParcelasClick()
{
    if (!EditandoRegistro())
        return;
    const int indice = IndiceParcelaSelecionada();
    TCondicaoPagamentoFaixa &faixa = FaixaSelecionada();
    faixa.Parcelas.removeAt(indice);
    // Closes the gap in the numbers after a removal, which also keeps the next number, taken from
    // the list size, from repeating one in use.
    RenumerarParcelas(faixa.Parcelas);
    AtualizarGradeFaixas();
}

void TCondicaoPagamentoForm::btnAdicionarAntecipacaoClick()
{
    if (!EditandoRegistro())
        return;
    TCondicaoPagamentoDescontoAntecipacao antecipacao;
    // The position is set here because the dialog does not edit it: it returns the discount with
    // the same Sequencia and the values typed.
    antecipacao.Sequencia = static_cast<int>(FAntecipacoes.size()) + 1;
    if (!TCondicaoPagamentoAntecipacaoForm::Execute(this, antecipacao, true))
        return;
    FAntecipacoes.append(antecipacao);
    AtualizarGradeAntecipacoes();
}

void TCondicaoPagamentoForm::btnAlterarAntecipacaoClick()
{
    if (!EditandoRegistro())
        return;
    const int indice = IndiceAntecipacaoSelecionada();
    TCondicaoPagamentoDescontoAntecipacao antecipacao = FAntecipacoes.at(indice);
    if (!TCondicaoPagamentoAntecipacaoForm::Execute(this, antecipacao, false))
        return;
    FAntecipacoes[indice] = antecipacao;
    AtualizarGradeAntecipacoes();
}

void TCondicaoPagamentoForm::btnRemoverAntecipacaoClick()
{
    if (!EditandoRegistro())
        return;
    // The index is resolved first and throws when no discount is selected, so the list is not
    // touched in that case. Renumbering then follows, since a new discount takes its position from
    // the list size.
    FAntecipacoes.removeAt(IndiceAntecipacaoSelecionada());
    RenumerarAntecipacoes(FAntecipacoes);
    AtualizarGradeAntecipacoes();
}
