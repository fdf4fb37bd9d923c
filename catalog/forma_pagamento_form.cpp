/*
 * The register page for payment methods, built on the generic register form, which drives the
 * overrides below. The constructor sets texts and grid columns, CriarControles builds the editors,
 * and records then move between the editors and the API through MostrarRegistro and
 * GravarRegistro. The two combo boxes hold no codes: an item's position is its index in the shared
 * type and fiscal code lists, so the items must keep those lists' order. Choosing a fiscal code
 * also proposes a type, and this shapes the order in which the editors are filled and cleared.
 */
#include "catalog/forma_pagamento_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

namespace {

// The last branch counts on at least one direction being accepted, which the page's validation
// demands before saving. A record with neither flag would read as "Saída".
QString SentidoDaForma(const TFormaPagamento &AForma)
{
    if (AForma.AceitaEntrada && AForma.AceitaSaida)
        return QStringLiteral("Entrada e saída");
    return AForma.AceitaEntrada ? QStringLiteral("Entrada") : QStringLiteral("Saída");
}

} // namespace

TFormaPagamentoForm::TFormaPagamentoForm(QWidget *AOwner, THTTP *AHTTP,
                                         std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TFormaPagamento>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Nova forma de pagamento");
    textos.SelecioneRegistro = QStringLiteral("Selecione uma forma de pagamento.");
    textos.Excluido = QStringLiteral("Forma de pagamento excluída com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("A forma de pagamento não está em edição.");
    textos.Carregados = QStringLiteral("%d forma(s) de pagamento carregada(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhuma forma de pagamento encontrada.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(760);
    using C = TColunaCadastro<TFormaPagamento>;
    // Type, fiscal code and direction are texts worked out from the record, so these columns take
    // a function over the whole record instead of a pointer to one member.
    DefinirColunas({C::Codigo(QStringLiteral("Código"), 90),
                    C::TextoDe(QStringLiteral("Descrição"), 320, &TFormaPagamento::Descricao),
                    {{QStringLiteral("Tipo"), 190},
                     [](const TFormaPagamento &AForma) { return DescricaoTipoFormaPagamento(AForma.Tipo); },
                     {}},
                    {{QStringLiteral("Código fiscal"), 230},
                     [](const TFormaPagamento &AForma) {
                         return AForma.CodigoFiscal + QStringLiteral(" - ") +
                                DescricaoCodigoFiscalFormaPagamento(AForma.CodigoFiscal);
                     },
                     {}},
                    {ColunaGradeValor(QStringLiteral("Sentido"), 110), SentidoDaForma, {}},
                    C::SeloDe(QStringLiteral("Ativa"), 90, &TFormaPagamento::Ativo)},
                   1);
}

// Static, so the page can be described without creating it; the constructor takes its window title
// from here too.
TDescritorPagina TFormaPagamentoForm::Descritor()
{
    return {QStringLiteral("formas-pagamento"), QStringLiteral("Formas de Pagamento"),
            QStringLiteral("FORMA_PAGAMENTO")};
}

void TFormaPagamentoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(QStringLiteral("Descrição"),
                         QStringLiteral("Informe uma descrição e pressione F5 para pesquisar."));
    FSecaoDados =
        CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados da forma de pagamento"), 232);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 525, 36);
    edtDescricao->DefinirLimiteDigitacao(50);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativa"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(573, 38, 100, 24);
    lblCodigoFiscal = Nomeado(new QLabel(QStringLiteral("Código fiscal"), conteudo), "lblCodigoFiscal");
    lblCodigoFiscal->setGeometry(24, 76, 300, 20);
    cmbCodigoFiscal = Nomeado(new TCampoLista(conteudo), "cmbCodigoFiscal");
    // The two lists share a row with a gap of 24: 24 + 380 + 24 = 428, where the type list starts.
    // The help text below spans both, as 24 + 784 = 428 + 380 = 808. Changing one width means
    // changing the others.
    cmbCodigoFiscal->setGeometry(24, 100, 380, 36);
    lblTipo = Nomeado(new QLabel(QStringLiteral("Tipo no caixa"), conteudo), "lblTipo");
    lblTipo->setGeometry(428, 76, 300, 20);
    cmbTipo = Nomeado(new TCampoLista(conteudo), "cmbTipo");
    cmbTipo->setGeometry(428, 100, 380, 36);
    lblAjudaTipo =
        CriarTextoAjuda(conteudo, "lblAjudaTipo",
                        QStringLiteral("O tipo agrupa o comportamento no caixa e o código fiscal é o "
                                       "da nota. Escolher o código sugere o tipo."));
    lblAjudaTipo->setGeometry(24, 142, 784, 36);
    chkPermiteTroco =
        Nomeado(new TCampoMarcacao(QStringLiteral("Permite troco"), conteudo), "chkPermiteTroco");
    chkPermiteTroco->setGeometry(24, 190, 200, 24);
    chkAceitaEntrada =
        Nomeado(new TCampoMarcacao(QStringLiteral("Aceita entrada"), conteudo), "chkAceitaEntrada");
    chkAceitaEntrada->setGeometry(248, 190, 200, 24);
    chkAceitaSaida = Nomeado(new TCampoMarcacao(QStringLiteral("Aceita saída"), conteudo), "chkAceitaSaida");
    chkAceitaSaida->setGeometry(472, 190, 200, 24);

    // Qt selects the first item added to an empty combo box, so the index goes back to -1 after
    // filling, leaving nothing chosen. Blocking the signals keeps these passing changes from being
    // announced.
    cmbCodigoFiscal->blockSignals(true);
    for (const TFormaPagamentoCodigoFiscal &codigo : CodigosFiscaisFormaPagamento())
        cmbCodigoFiscal->addItem(codigo.Codigo + QStringLiteral(" - ") + codigo.Descricao);
    cmbCodigoFiscal->setCurrentIndex(-1);
    cmbCodigoFiscal->blockSignals(false);
    // Added in list order, unsorted and unfiltered, because GravarRegistro uses the chosen
    // position to look up the code.
    for (const TFormaPagamentoTipo &tipo : TiposFormaPagamento())
        cmbTipo->addItem(tipo.Descricao);
    cmbTipo->setCurrentIndex(-1);
    // Connected after both lists are filled, so filling them suggests nothing. The signal also
    // fires when code changes the index, as in MostrarRegistro and LimparEditores, not only when
    // the user picks an item.
    connect(cmbCodigoFiscal, &QComboBox::currentIndexChanged, this, [this] { SugerirTipo(); });
    DefinirCampoInicial(edtDescricao);
}

// The rulers come after the controls exist, since each one starts from the positions the controls
// have on its panel.
void TFormaPagamentoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TFormaPagamentoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
    Validacao()->SelecaoObrigatoria(cmbCodigoFiscal, QStringLiteral("Escolha o código fiscal da forma."));
    Validacao()->SelecaoObrigatoria(cmbTipo, QStringLiteral("Escolha o tipo de comportamento no caixa."));
    // The rule is attached to the entry box but reads both: an exit-only method passes, and only a
    // method with neither box checked is refused.
    Validacao()->Regra(chkAceitaEntrada, QStringLiteral("Marque ao menos entrada ou saída."),
                       [this] { return chkAceitaEntrada->isChecked() || chkAceitaSaida->isChecked(); });
}

void TFormaPagamentoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    // The list's type is spelled out because the controls are of different classes and share only
    // the QWidget base that setEnabled needs.
    for (QWidget *controle : std::initializer_list<QWidget *>{
             cmbCodigoFiscal, cmbTipo, chkAtivo, chkPermiteTroco, chkAceitaEntrada, chkAceitaSaida})
        controle->setEnabled(!ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

// Replaces the chosen type with the one suggested for the fiscal code, even if the user had
// already picked another. Outside inclusion and editing it does nothing, so browsing records
// leaves their own type on display.
void TFormaPagamentoForm::SugerirTipo()
{
    if (EstadoCrud() != ecIncluindo && EstadoCrud() != ecEditando)
        return;
    const int indice = cmbCodigoFiscal->currentIndex();
    // With nothing selected the index is -1, and the lookup goes on with an empty code instead of
    // reading outside the list.
    const QString codigo = indice >= 0 && indice < CodigosFiscaisFormaPagamento().size()
                               ? CodigosFiscaisFormaPagamento().at(indice).Codigo
                               : QString();
    const QString tipo = TipoSugeridoCodigoFiscal(codigo);
    // No suggestion clears the type, and the required-selection rule then makes the user choose
    // one.
    cmbTipo->setCurrentIndex(tipo.isEmpty() ? -1 : IndiceTipoFormaPagamento(tipo));
}

// The list arrives whole in one answer, so there is no next page to offer. The search text and the
// active-only choice are passed to the API call.
QList<TFormaPagamento> TFormaPagamentoForm::ListarRegistros(bool &ATemProximaPagina)
{
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

TFormaPagamento TFormaPagamentoForm::GravarRegistro(bool AInclusao)
{
    TFormaPagamentoGravacao dados;
    dados.Descricao = edtDescricao->text();
    // Positions turn back into codes here: index 2 gives the code of the third type. An index of
    // -1 leaves the code empty, a case the required selections are there to stop before saving.
    const int tipo = cmbTipo->currentIndex();
    if (tipo >= 0 && tipo < TiposFormaPagamento().size())
        dados.Tipo = TiposFormaPagamento().at(tipo).Codigo;
    const int codigo = cmbCodigoFiscal->currentIndex();
    if (codigo >= 0 && codigo < CodigosFiscaisFormaPagamento().size())
        dados.CodigoFiscal = CodigosFiscaisFormaPagamento().at(codigo).Codigo;
    dados.PermiteTroco = chkPermiteTroco->isChecked();
    dados.AceitaEntrada = chkAceitaEntrada->isChecked();
    dados.AceitaSaida = chkAceitaSaida->isChecked();
    dados.Ativo = chkAtivo->isChecked();
    // An update carries the version read with the record, which lets the API notice that this copy
    // is stale; a new record has none and sends 0.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TFormaPagamentoForm::MostrarRegistro(const TFormaPagamento &AForma)
{
    edtDescricao->setText(AForma.Descricao);
    // The code first: while editing it suggests a type, which the record's own type then replaces.
    cmbCodigoFiscal->setCurrentIndex(IndiceCodigoFiscalFormaPagamento(AForma.CodigoFiscal));
    cmbTipo->setCurrentIndex(IndiceTipoFormaPagamento(AForma.Tipo));
    chkPermiteTroco->setChecked(AForma.PermiteTroco);
    chkAceitaEntrada->setChecked(AForma.AceitaEntrada);
    chkAceitaSaida->setChecked(AForma.AceitaSaida);
    chkAtivo->setChecked(AForma.Ativo);
}

// The fiscal code is cleared before the type, as in MostrarRegistro: clearing it can trigger a
// suggestion, and the line after it then leaves the type empty whatever was suggested. Both
// directions start checked, so a new method already meets the entry-or-exit rule.
void TFormaPagamentoForm::LimparEditores()
{
    edtDescricao->clear();
    cmbCodigoFiscal->setCurrentIndex(-1);
    cmbTipo->setCurrentIndex(-1);
    chkPermiteTroco->setChecked(false);
    chkAceitaEntrada->setChecked(true);
    chkAceitaSaida->setChecked(true);
    chkAtivo->setChecked(true);
}
