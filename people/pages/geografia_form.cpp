/*
 * Builds the register pages of countries, states and cities, which share one path: the constructor
 * sets texts and columns, CriarControles builds the filters and editors, ListarRegistros reads a
 * page through FAPI, MostrarRegistro fills the editors and GravarRegistro reads them back. The
 * levels are chained: a state picks its country and a city its state in a search frame, and the
 * picked item also decides whether an IBGE code is required or must be empty. A record in use
 * keeps its codes and its parent locked, and its deletion is refused with a reason.
 */
#include "people/pages/geografia_form.h"

#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "people/pages/editores_pagina.h"
#include "people/places/geografia_fonte_pesquisa.h"

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The BACEN code and the ISO code by which Brazil is known in the lookups.
const QString GCodigoBACENBrasil = QStringLiteral("1058");
// Two codes are needed because the search items differ: a country item carries the BACEN code in
// Codigo, while a state item has only its country's ISO code, in Complemento.
const QString GCodigoISO2Brasil = QStringLiteral("BR");

// The trimmed text of ACampo is a whole number from AMinimo to AMaximo.
bool InteiroEntre(const TCampoTexto *ACampo, int AMinimo, int AMaximo)
{
    // Text that cannot be read as a whole number fails before the range is looked at. From 1 to
    // 99, "27" passes while "0" and "100" do not.
    int valor = 0;
    return TentarLerInteiroDecimal(ACampo->text().trimmed(), valor) && valor >= AMinimo && valor <= AMaximo;
}

// The trimmed text of ACampo is exactly ALetras letters "A" to "Z".
bool LetrasMaiusculas(const TCampoTexto *ACampo, int ALetras)
{
    // The pattern fixes the alphabet and the size test fixes the count, so both are needed. For 2
    // letters "SP" passes; "sp", "S1" and "SPA" fail, and so does an empty text. Being static, the
    // expression is built once.
    static const QRegularExpression letras(QStringLiteral("^[A-Z]+$"));
    const QString texto = ACampo->text().trimmed();
    return texto.size() == ALetras && letras.match(texto).hasMatch();
}

// An IBGE code as the editor shows it: none (0 or less) is empty.
QString TextoIBGE(int ACodigo)
{
    return ACodigo > 0 ? QString::number(ACodigo) : QString();
}

int InteiroOuZero(const TCampoTexto *ACampo)
{
    // The way back from TextoIBGE: an empty editor gives 0, which is shown as empty again.
    // Unreadable text also gives 0 without any error, so refusing it is left to the validation
    // rules.
    int valor = 0;
    return TentarLerInteiroDecimal(ACampo->text().trimmed(), valor) ? valor : 0;
}

// The "Código", the name and the last two columns every level shows.
template<class T>
QList<TColunaCadastro<T>> ColunasGeografia(const QString &ANome, int ALarguraNome,
                                           QList<TColunaCadastro<T>> ACodigos)
{
    using C = TColunaCadastro<T>;
    // The level's own columns go between the name and the two badges, so the name stays at index 1
    // on every page.
    QList<C> colunas{C::Codigo(QStringLiteral("Código"), 80), C::TextoDe(ANome, ALarguraNome, &T::Nome)};
    colunas.append(ACodigos);
    colunas.append(C::SeloDe(QStringLiteral("Ativo"), 80, &T::Ativo));
    // The shown text and the flag come from separate functions, because the column reads "Sim" or
    // "Não" while the badge itself needs the boolean.
    colunas.append(C::Selo(
        QStringLiteral("Em uso"), 90,
        [](const T &ARegistro) { return ARegistro.EmUso ? QStringLiteral("Sim") : QStringLiteral("Não"); },
        [](const T &ARegistro) { return ARegistro.EmUso; }, 11, 12));
    return colunas;
}

// Codes are numbers: right-aligned, as figures are read.
template<class T>
TColunaCadastro<T> ColunaIBGE(int ALargura)
{
    // Goes through TextoIBGE so that a record without a code shows an empty cell instead of 0. T
    // can be any record with a CodigoIBGE field.
    return TColunaCadastro<T>{{QStringLiteral("Código IBGE"), ALargura, TTipoColunaCadastro::Texto},
                              [](const T &ARegistro) { return TextoIBGE(ARegistro.CodigoIBGE); },
                              {}}
        .Alinhada(Qt::AlignRight);
}

// The situation list of a level, with its first item (the active records) selected.
void CriarFiltros(const TFiltrosCadastro &AFiltros, const QStringList &AItens)
{
    // AItens must come in the order active, inactive, all: FiltroDoIndice reads the position, not
    // the text.
    AFiltros.cmbSituacao->clear();
    AFiltros.cmbSituacao->addItems(AItens);
    AFiltros.cmbSituacao->setCurrentIndex(0);
}

// The combo's index as a level's filter: 1 inactive, 2 all, anything else active.
template<class TFiltro>
TFiltro FiltroDoIndice(int AIndice, TFiltro AAtivos, TFiltro AInativos, TFiltro ATodos)
{
    // An index of -1, a combo with nothing selected, falls to the active records too. The template
    // lets the three levels use their own enums with one mapping.
    return AIndice == 1 ? AInativos : AIndice == 2 ? ATodos : AAtivos;
}

// Describes what each page's AplicarSomenteLeitura leaves open for a record in use, so the two
// must change together.
const QString GDicaEmUso = QStringLiteral("Somente o nome e a situação podem ser alterados.");

} // namespace

// Countries

TPaisForm::TPaisForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TPais>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Novo país");
    textos.SelecioneRegistro = QStringLiteral("Selecione um país.");
    textos.Excluido = QStringLiteral("País excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O país não está em edição.");
    textos.Carregados = QStringLiteral("%d país(es) nesta página.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum país encontrado.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(760);
    using C = TColunaCadastro<TPais>;
    // The BACEN code is a number and needs a function to turn it into text; the ISO codes are
    // already text and are bound straight to their fields.
    DefinirColunas(
        ColunasGeografia<TPais>(QStringLiteral("Nome"), 400,
                                {C{ColunaGradeValor(QStringLiteral("Código BACEN"), 160),
                                   [](const TPais &APais) { return QString::number(APais.CodigoBACEN); },
                                   {}}
                                     .Alinhada(Qt::AlignRight),
                                 C::TextoDe(QStringLiteral("ISO 2"), 100, &TPais::CodigoISO2).ComoValor(),
                                 C::TextoDe(QStringLiteral("ISO 3"), 100, &TPais::CodigoISO3).ComoValor()}),
        1);
}

TDescritorPagina TPaisForm::Descritor()
{
    return {QStringLiteral("paises"), QStringLiteral("Países"), QStringLiteral("PAIS")};
}

TPaisFiltroSituacao TPaisForm::SituacaoDaConsulta() const
{
    return FiltroDoIndice(Filtros().cmbSituacao->currentIndex(), psAtivos, psInativos, psTodos);
}

void TPaisForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    // The labels follow the order FiltroDoIndice expects: 0 active, 1 inactive, 2 all.
    CriarFiltros(
        CriarFiltrosCadastro(QStringLiteral("Nome, código BACEN ou ISO"),
                             QStringLiteral("Informe um nome ou código e pressione F5 para pesquisar."), 100),
        {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do país"), 152);
    QWidget *conteudo = FSecaoDados.Conteudo;
    edtNome = CriarEditor(conteudo, "edtNome", QStringLiteral("Nome"), 24, 8, 560);
    edtNome->DefinirLimiteDigitacao(100);
    edtCodigoBACEN = CriarEditor(conteudo, "edtCodigoBACEN", QStringLiteral("Código BACEN"), 24, 76, 160);
    // Four digits are as many as the largest accepted code, 9999, can have.
    SomenteDigitosAoDigitar(edtCodigoBACEN, 4);
    edtCodigoISO2 = CriarEditor(conteudo, "edtCodigoISO2", QStringLiteral("Código ISO 2"), 208, 76, 160);
    // Works together with the validation rule, which accepts capital letters only.
    MaiusculasAoDigitar(edtCodigoISO2, 2);
    // Each code field takes three of the ruler's twelve columns, side by side.
    edtCodigoISO3 = CriarEditor(conteudo, "edtCodigoISO3", QStringLiteral("Código ISO 3"), 416, 76, 160);
    MaiusculasAoDigitar(edtCodigoISO3, 3);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    // The name field ends at 24 + 560 = 584, so 608 leaves a gap of 24. The top, 38, is 30 below
    // that of the name's row.
    chkAtivo->setGeometry(608, 38, 100, 24);
    DefinirCampoInicial(edtNome);
}

void TPaisForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    // The rulers need the filter panel and FSecaoDados.Conteudo, so CriarControles must have run
    // before this point.
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TPaisForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome do país."));
    // A rule's function returns true when the field is valid. The limit 9999 stands in the
    // message, in the range and, as four digits, in CriarControles; a change must reach all three.
    Validacao()->Regra(edtCodigoBACEN,
                       QStringLiteral("Informe o código do Banco Central, de 1 a %1.").arg(9999),
                       [this] { return InteiroEntre(edtCodigoBACEN, 1, 9999); });
    // An empty field fails here as well, having 0 letters instead of 2, so no separate required
    // rule is needed.
    Validacao()->Regra(edtCodigoISO2, QStringLiteral("Informe o código ISO com 2 letras."),
                       [this] { return LetrasMaiusculas(edtCodigoISO2, 2); });
    Validacao()->Regra(edtCodigoISO3, QStringLiteral("Informe o código ISO com 3 letras."),
                       [this] { return LetrasMaiusculas(edtCodigoISO3, 3); });
}

void TPaisForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtNome->setReadOnly(ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    // The codes stay locked even while editing when the record is in use; only the name and the
    // active flag open then.
    for (TCampoTexto *campo : {edtCodigoBACEN, edtCodigoISO2, edtCodigoISO3})
        campo->setReadOnly(ASomenteLeitura || EmUsoAtual());
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

QList<TPais> TPaisForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The filters are read at the moment of the call, so a changed situation or search text takes
    // effect with the next listing.
    const TPaisPagina pagina =
        FAPI.Listar(PaginaAtual(), TamanhoPagina(), Filtros().edtPesquisa->text(), SituacaoDaConsulta());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Paises;
}

TPais TPaisForm::GravarRegistro(bool AInclusao)
{
    TPaisGravacao dados;
    dados.Nome = edtNome->text().trimmed();
    // Sends 0 when the text is no number; the rule on this field, which demands 1 to 9999, is what
    // refuses such a text.
    dados.CodigoBACEN = InteiroOuZero(edtCodigoBACEN);
    dados.CodigoISO2 = edtCodigoISO2->text().trimmed();
    dados.CodigoISO3 = edtCodigoISO3->text().trimmed();
    dados.Ativo = chkAtivo->isChecked();
    // The version is the one read with the record, not a newer one asked for at saving time.
    dados.Versao = VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TPaisForm::MostrarRegistro(const TPais &APais)
{
    edtNome->setText(APais.Nome);
    // Shown as it is, unlike an IBGE code: every country needs a BACEN code, so there is no empty
    // form for 0.
    edtCodigoBACEN->setText(QString::number(APais.CodigoBACEN));
    edtCodigoISO2->setText(APais.CodigoISO2);
    edtCodigoISO3->setText(APais.CodigoISO3);
    chkAtivo->setChecked(APais.Ativo);
}

void TPaisForm::LimparEditores()
{
    for (TCampoTexto *campo : {edtNome, edtCodigoBACEN, edtCodigoISO2, edtCodigoISO3})
        campo->clear();
    // A cleared page stands for a new record, and a new country starts active.
    chkAtivo->setChecked(true);
}

QString TPaisForm::MotivoRecusaExclusao(const TPais &APais) const
{
    // The empty text means there is no reason to refuse. For a country, being in use means having
    // states.
    return APais.EmUso
               ? QStringLiteral("O país possui estados cadastrados e não pode ser excluído. Inative-o "
                                "para impedir seu uso em novos endereços.")
               : QString();
}

void TPaisForm::AposCarregarRegistro(const TPais &APais)
{
    // The other branch is needed because the badge would otherwise remain from the record shown
    // before.
    if (APais.EmUso)
        DefinirSituacao(QStringLiteral("Em uso"), stNeutro, GDicaEmUso);
    else
        LimparSituacao();
}

// States

TEstadoForm::TEstadoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TEstado>(AOwner)
    , FAPI(AHTTP, AContexto)
    , FPaisFonte(std::make_shared<TPaisFontePesquisa>(AHTTP, AContexto))
{
    // AContexto is copied in the initialisers above, not moved as on the country page, because
    // both the client and the country search take it.
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Novo estado");
    textos.SelecioneRegistro = QStringLiteral("Selecione um estado.");
    textos.Excluido = QStringLiteral("Estado excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O estado não está em edição.");
    textos.Carregados = QStringLiteral("%d estado(s) nesta página.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum estado encontrado.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(760);
    using C = TColunaCadastro<TEstado>;
    // The IBGE cell stays empty for states outside Brazil, which have no such code.
    DefinirColunas(
        ColunasGeografia<TEstado>(QStringLiteral("Estado"), 300,
                                  {C::TextoDe(QStringLiteral("Sigla"), 80, &TEstado::Sigla).ComoValor(),
                                   C::TextoDe(QStringLiteral("País"), 240, &TEstado::NomePais),
                                   ColunaIBGE<TEstado>(120)}),
        1);
}

TDescritorPagina TEstadoForm::Descritor()
{
    return {QStringLiteral("estados"), QStringLiteral("Estados"), QStringLiteral("ESTADO")};
}

TEstadoFiltroSituacao TEstadoForm::SituacaoDaConsulta() const
{
    return FiltroDoIndice(Filtros().cmbSituacao->currentIndex(), esAtivos, esInativos, esTodos);
}

bool TEstadoForm::PaisBrasil() const
{
    // The comparison is between texts, so Codigo must hold the plain digits, as MostrarRegistro
    // writes them. Any other code, an empty one included, counts as foreign.
    return fraPais->ItemSelecionado().Codigo == GCodigoBACENBrasil;
}

void TEstadoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltros(CriarFiltrosCadastro(
                     QStringLiteral("Nome, sigla, país ou código IBGE"),
                     QStringLiteral("Informe um nome, sigla ou país e pressione F5 para pesquisar."), 100),
                 {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    // One row more than the country section: the rows start at 8, 76 and 144, 68 apart, and 152 +
    // 68 = 220.
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do estado"), 220);
    QWidget *conteudo = FSecaoDados.Conteudo;
    fraPais = CriarPesquisa(conteudo, "fraPais", QStringLiteral("País"), 24, 8, 560);
    // The three headings name the item's Codigo, Descricao and Complemento, the same fields
    // MostrarRegistro fills.
    fraPais->Configurar(FPaisFonte, TConfiguracaoPesquisa::Criar(
                                        QStringLiteral("Pesquisar países"), QStringLiteral("Código"),
                                        QStringLiteral("País"), QStringLiteral("ISO"), true, 800, 560));
    edtNome = CriarEditor(conteudo, "edtNome", QStringLiteral("Nome"), 24, 76, 560);
    edtNome->DefinirLimiteDigitacao(100);
    edtSigla = CriarEditor(conteudo, "edtSigla", QStringLiteral("Sigla"), 24, 144, 160);
    MaiusculasAoDigitar(edtSigla, 2);
    edtCodigoIBGE = CriarEditor(conteudo, "edtCodigoIBGE", QStringLiteral("Código IBGE"), 208, 144, 160);
    // Two digits match the range 1 to 99 of the validation rule.
    SomenteDigitosAoDigitar(edtCodigoIBGE, 2);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(608, 106, 100, 24);
    // The country comes first because the rules for the abbreviation and the IBGE code depend on
    // it.
    DefinirCampoInicial(fraPais->CampoCodigo());
}

void TEstadoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TEstadoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    // Looks at the id of the selected item, so text typed in the frame without a selected country
    // is not enough.
    Validacao()->Regra(fraPais, QStringLiteral("Informe o país do estado."),
                       [this] { return fraPais->ItemSelecionado().Id > 0; });
    Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome do estado."));
    Validacao()->Regra(edtSigla,
                       QStringLiteral("Informe a sigla do estado com 2 letras. Ela é obrigatória no Brasil."),
                       [this] {
                           // An empty abbreviation passes except for Brazil, while a filled one
                           // must have two capital letters in any country. So "SP" passes
                           // everywhere, "S" nowhere, and "" only outside Brazil.
                           if (edtSigla->text().trimmed().isEmpty())
                               return !PaisBrasil();
                           return LetrasMaiusculas(edtSigla, 2);
                       });
    Validacao()->Regra(edtCodigoIBGE,
                       QStringLiteral("Informe o código IBGE do estado, de 1 a %1. Somente estados do Brasil "
                                      "têm código IBGE.")
                           .arg(99),
                       [this] {
                           // With Brazil selected "35" passes and an empty field fails; with
                           // another country it is the reverse. While no country is selected the
                           // foreign branch applies, and the rule on fraPais refuses the record.
                           return PaisBrasil() ? InteiroEntre(edtCodigoIBGE, 1, 99)
                                               : edtCodigoIBGE->text().trimmed().isEmpty();
                       });
}

void TEstadoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtNome->setReadOnly(ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    // The frame is disabled as a whole, whereas the plain fields turn read-only. In use, the state
    // cannot be moved to another country.
    fraPais->setEnabled(!ASomenteLeitura && !EmUsoAtual());
    edtSigla->setReadOnly(ASomenteLeitura || EmUsoAtual());
    edtCodigoIBGE->setReadOnly(ASomenteLeitura || EmUsoAtual());
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TEstadoForm::PrepararEdicao()
{
    TfrmCadastro::PrepararEdicao();
    // After the base step, so this focus is the last one set. The page's initial field is in the
    // country frame, which is disabled when the state is in use, but the name is open in every
    // edit.
    edtNome->setFocus();
}

QList<TEstado> TEstadoForm::ListarRegistros(bool &ATemProximaPagina)
{
    const TEstadoPagina pagina =
        FAPI.Listar(PaginaAtual(), TamanhoPagina(), Filtros().edtPesquisa->text(), SituacaoDaConsulta());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Estados;
}

TEstado TEstadoForm::GravarRegistro(bool AInclusao)
{
    TEstadoGravacao dados;
    // Only the id of the country is sent; its name and codes in the frame serve the display and
    // the rules.
    dados.IdPais = fraPais->ItemSelecionado().Id;
    dados.Nome = edtNome->text().trimmed();
    dados.Sigla = edtSigla->text().trimmed();
    // An empty field becomes 0, which is how a state without a code is stored and shown again as
    // empty.
    dados.CodigoIBGE = InteiroOuZero(edtCodigoIBGE);
    dados.Ativo = chkAtivo->isChecked();
    dados.Versao = VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TEstadoForm::MostrarRegistro(const TEstado &AEstado)
{
    // Rebuilds the search item from the record's own fields, with no lookup. Codigo must be the
    // BACEN code, because PaisBrasil decides by it when the state is edited later.
    TItemPesquisa pais;
    pais.Id = AEstado.IdPais;
    pais.Codigo = QString::number(AEstado.CodigoBACENPais);
    pais.Descricao = AEstado.NomePais;
    pais.Complemento = AEstado.CodigoISO2Pais;
    fraPais->DefinirItem(pais);
    edtNome->setText(AEstado.Nome);
    edtSigla->setText(AEstado.Sigla);
    edtCodigoIBGE->setText(TextoIBGE(AEstado.CodigoIBGE));
    chkAtivo->setChecked(AEstado.Ativo);
}

void TEstadoForm::LimparEditores()
{
    // Clearing the frame also clears what PaisBrasil looks at, so a new state does not keep the
    // previous country's rules.
    fraPais->Limpar();
    for (TCampoTexto *campo : {edtNome, edtSigla, edtCodigoIBGE})
        campo->clear();
    chkAtivo->setChecked(true);
}

QString TEstadoForm::MotivoRecusaExclusao(const TEstado &AEstado) const
{
    // A state is in use when it has cities; the text offers making it inactive as the way to stop
    // its use in new addresses.
    return AEstado.EmUso
               ? QStringLiteral("O estado possui cidades cadastradas e não pode ser excluído. Inative-o "
                                "para impedir seu uso em novos endereços.")
               : QString();
}

void TEstadoForm::AposCarregarRegistro(const TEstado &AEstado)
{
    if (AEstado.EmUso)
        DefinirSituacao(QStringLiteral("Em uso"), stNeutro, GDicaEmUso);
    else
        LimparSituacao();
}

// Cities

TCidadeForm::TCidadeForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TCidade>(AOwner)
    , FAPI(AHTTP, AContexto)
    , FEstadoFonte(std::make_shared<TEstadoFontePesquisa>(AHTTP, AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Nova cidade");
    textos.SelecioneRegistro = QStringLiteral("Selecione uma cidade.");
    textos.Excluido = QStringLiteral("Cidade excluída com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("A cidade não está em edição.");
    textos.Carregados = QStringLiteral("%d cidade(s) nesta página.");
    textos.NenhumEncontrado = QStringLiteral("Nenhuma cidade encontrada.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(760);
    using C = TColunaCadastro<TCidade>;
    // UF and state name come from the city's own record, so the list needs no further request for
    // each row.
    DefinirColunas(
        ColunasGeografia<TCidade>(QStringLiteral("Cidade"), 340,
                                  {C::TextoDe(QStringLiteral("UF"), 70, &TCidade::SiglaEstado).ComoValor(),
                                   C::TextoDe(QStringLiteral("Estado"), 220, &TCidade::NomeEstado),
                                   ColunaIBGE<TCidade>(130)}),
        1);
}

TDescritorPagina TCidadeForm::Descritor()
{
    return {QStringLiteral("cidades"), QStringLiteral("Cidades"), QStringLiteral("CIDADE")};
}

TCidadeFiltroSituacao TCidadeForm::SituacaoDaConsulta() const
{
    return FiltroDoIndice(Filtros().cmbSituacao->currentIndex(), csAtivas, csInativas, csTodas);
}

bool TCidadeForm::EstadoDoBrasil() const
{
    // The item's Codigo is the state's UF here, so the country has to be recognised by the ISO
    // code in Complemento.
    return fraEstado->ItemSelecionado().Complemento == GCodigoISO2Brasil;
}

void TCidadeForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    // The labels are feminine to agree with "cidade", but their order is still the one
    // FiltroDoIndice expects.
    CriarFiltros(
        CriarFiltrosCadastro(
            QStringLiteral("Cidade, estado, UF ou código IBGE"),
            QStringLiteral("Informe uma cidade, estado ou código IBGE e pressione F5 para pesquisar."), 100),
        {QStringLiteral("Ativas"), QStringLiteral("Inativas"), QStringLiteral("Todas")});
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados da cidade"), 152);
    QWidget *conteudo = FSecaoDados.Conteudo;
    fraEstado = CriarPesquisa(conteudo, "fraEstado", QStringLiteral("Estado"), 24, 8, 560);
    fraEstado->Configurar(FEstadoFonte,
                          TConfiguracaoPesquisa::Criar(QStringLiteral("Pesquisar estados"),
                                                       QStringLiteral("UF"), QStringLiteral("Estado"),
                                                       QStringLiteral("País"), true, 800, 560));
    edtNome = CriarEditor(conteudo, "edtNome", QStringLiteral("Nome"), 24, 76, 380);
    edtNome->DefinirLimiteDigitacao(100);
    // The name ends at 24 + 380 = 404; after a gap of 24 this field starts at 428 and ends at 428
    // + 156 = 584, in line with the state frame above.
    edtCodigoIBGE = CriarEditor(conteudo, "edtCodigoIBGE", QStringLiteral("Código IBGE"), 428, 76, 156);
    // Seven digits at most; the validation rule also refuses fewer.
    SomenteDigitosAoDigitar(edtCodigoIBGE, 7);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(608, 106, 100, 24);
    DefinirCampoInicial(fraEstado->CampoCodigo());
}

void TCidadeForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TCidadeForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    // As with a state's country, only a selected item counts, not the text typed in the frame.
    Validacao()->Regra(fraEstado, QStringLiteral("Informe o estado da cidade."),
                       [this] { return fraEstado->ItemSelecionado().Id > 0; });
    Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome da cidade."));
    Validacao()->Regra(
        edtCodigoIBGE,
        QStringLiteral("Informe o código IBGE com 7 dígitos. Somente cidades do Brasil têm código IBGE."),
        [this] {
            // The range admits exactly seven digits with no leading zero: "3550308" passes,
            // "355030" is too small, and "0123456" reads as 123456 and fails. A city outside
            // Brazil must leave the field empty.
            return EstadoDoBrasil() ? InteiroEntre(edtCodigoIBGE, 1000000, 9999999)
                                    : edtCodigoIBGE->text().trimmed().isEmpty();
        });
}

void TCidadeForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtNome->setReadOnly(ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    // A city used by addresses keeps its state and its code; the name and the active flag can
    // still change.
    fraEstado->setEnabled(!ASomenteLeitura && !EmUsoAtual());
    edtCodigoIBGE->setReadOnly(ASomenteLeitura || EmUsoAtual());
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TCidadeForm::PrepararEdicao()
{
    TfrmCadastro::PrepararEdicao();
    // The initial field lies in the state frame, which is disabled for a city in use, so an edit
    // starts at the name instead.
    edtNome->setFocus();
}

QList<TCidade> TCidadeForm::ListarRegistros(bool &ATemProximaPagina)
{
    const TCidadePagina pagina = FAPI.ListarCadastro(PaginaAtual(), TamanhoPagina(),
                                                     Filtros().edtPesquisa->text(), SituacaoDaConsulta());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Cidades;
}

TCidade TCidadeForm::GravarRegistro(bool AInclusao)
{
    TCidadeGravacao dados;
    dados.IdEstado = fraEstado->ItemSelecionado().Id;
    dados.Nome = edtNome->text().trimmed();
    // A foreign city's empty field is sent as 0, meaning no code.
    dados.CodigoIBGE = InteiroOuZero(edtCodigoIBGE);
    dados.Ativo = chkAtivo->isChecked();
    dados.Versao = VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TCidadeForm::MostrarRegistro(const TCidade &ACidade)
{
    // Complemento has to carry the country's ISO code: EstadoDoBrasil reads it to decide whether
    // the IBGE code is required, for a loaded city as for a newly picked state.
    TItemPesquisa estado;
    estado.Id = ACidade.IdEstado;
    estado.Codigo = ACidade.SiglaEstado;
    estado.Descricao = ACidade.NomeEstado;
    estado.Complemento = ACidade.CodigoISO2Pais;
    fraEstado->DefinirItem(estado);
    edtNome->setText(ACidade.Nome);
    edtCodigoIBGE->setText(TextoIBGE(ACidade.CodigoIBGE));
    chkAtivo->setChecked(ACidade.Ativo);
}

void TCidadeForm::LimparEditores()
{
    fraEstado->Limpar();
    edtNome->clear();
    edtCodigoIBGE->clear();
    chkAtivo->setChecked(true);
}

QString TCidadeForm::MotivoRecusaExclusao(const TCidade &ACidade) const
{
    // Here the use comes from addresses, not from a lower level of the register as with countries
    // and states.
    return ACidade.EmUso
               ? QStringLiteral("A cidade está em uso em endereços e não pode ser excluída. Inative-a "
                                "para impedir seu uso em novos endereços.")
               : QString();
}

void TCidadeForm::AposCarregarRegistro(const TCidade &ACidade)
{
    // Runs for each loaded record, so the badge follows the city now shown and is removed for one
    // that is free.
    if (ACidade.EmUso)
        DefinirSituacao(QStringLiteral("Em uso"), stNeutro, GDicaEmUso);
    else
        LimparSituacao();
}
