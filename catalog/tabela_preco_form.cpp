/*
 * Edits price tables on top of the generic register page, which calls the overrides here to build
 * controls, list, show, save and delete. The two check boxes are tied together: a default table
 * must be active, and the table currently read as default has both boxes locked. That rule runs
 * from the default box's toggled signal and is repeated when the read-only state changes, so the
 * two places must agree.
 */
#include "catalog/tabela_preco_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"

#include <QLabel>

TTabelaPrecoForm::TTabelaPrecoForm(QWidget *AOwner, THTTP *AHTTP,
                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TTabelaPreco>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Nova tabela de preço");
    textos.SelecioneRegistro = QStringLiteral("Selecione uma tabela de preço.");
    textos.Excluido = QStringLiteral("Tabela de preço excluída com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("A tabela de preço não está em edição.");
    // The %d stays in the text here as a placeholder for the count.
    textos.Carregados = QStringLiteral("%d tabela(s) de preço carregada(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhuma tabela de preço encontrada.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(680);
    using C = TColunaCadastro<TTabelaPreco>;
    DefinirColunas({C::Codigo(QStringLiteral("Código"), 100),
                    C::TextoDe(QStringLiteral("Descrição"), 560, &TTabelaPreco::Descricao),
                    C::SeloDe(QStringLiteral("Padrão"), 130, &TTabelaPreco::TabelaPadrao),
                    C::SeloDe(QStringLiteral("Ativa"), 100, &TTabelaPreco::Ativo)},
                   1);
}

TDescritorPagina TTabelaPrecoForm::Descritor()
{
    return {QStringLiteral("tabelas-preco"), QStringLiteral("Tabelas de Preço"),
            QStringLiteral("TABELA_PRECO")};
}

// The base builds its part first, then the filters and the edit section are added. The toggled
// connection comes after both boxes exist, because the rule it runs touches both.
void TTabelaPrecoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(QStringLiteral("Descrição"),
                         QStringLiteral("Informe uma descrição e pressione F5 para pesquisar."));
    FSecaoDados =
        CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados da tabela de preço"), 84);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 480, 36);
    chkTabelaPadrao =
        Nomeado(new TCampoMarcacao(QStringLiteral("Tabela padrão"), conteudo), "chkTabelaPadrao");
    chkTabelaPadrao->setGeometry(528, 38, 160, 24);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativa"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(711, 38, 80, 24);
    // Also when the page itself sets the box (clearing the editors, showing a table).
    connect(chkTabelaPadrao, &QCheckBox::toggled, this, [this] { AplicarRegraTabelaPadrao(); });
    DefinirCampoInicial(edtDescricao);
}

void TTabelaPrecoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    FTamanhoPagina = 200;
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TTabelaPrecoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
}

// Editing an ordinary table, ticking the default box ticks Ativa and disables it; unticking it
// enables Ativa again but leaves it ticked. The earlier value is not restored.
void TTabelaPrecoForm::AplicarRegraTabelaPadrao()
{
    if (chkTabelaPadrao->isChecked())
        chkAtivo->setChecked(true);
    const bool editando = EstadoCrud() == ecIncluindo || EstadoCrud() == ecEditando;
    // PadraoAtual looks at the record as read, not at the box, so Ativa stays locked for the
    // present default whatever the box shows.
    chkAtivo->setEnabled(editando && !SomenteLeitura() && !PadraoAtual() && !chkTabelaPadrao->isChecked());
}

// The default box is also locked for the current default table, so the role cannot be dropped
// here. Ativa follows the same conditions as AplicarRegraTabelaPadrao, leaving out the editing
// state, which that method tests itself.
void TTabelaPrecoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    chkTabelaPadrao->setEnabled(!ASomenteLeitura && !PadraoAtual());
    chkAtivo->setEnabled(!ASomenteLeitura && !PadraoAtual() && !chkTabelaPadrao->isChecked());
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

QList<TTabelaPreco> TTabelaPrecoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The call passes no page number and takes the answer as the whole list, so no next page is
    // reported.
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

TTabelaPreco TTabelaPrecoForm::GravarRegistro(bool AInclusao)
{
    TTabelaPrecoGravacao dados;
    dados.Descricao = edtDescricao->text();
    dados.TabelaPadrao = chkTabelaPadrao->isChecked();
    dados.Ativo = chkAtivo->isChecked();
    // A new table sends 0; an update sends the version last read, which lets the API recognise a
    // stale copy.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TTabelaPrecoForm::MostrarRegistro(const TTabelaPreco &ATabela)
{
    edtDescricao->setText(ATabela.Descricao);
    // Ativa after Tabela padrão, so the values read stand.
    chkTabelaPadrao->setChecked(ATabela.TabelaPadrao);
    // For a table read as default but inactive, the line above may fire the rule and tick Ativa;
    // this one then puts back the value read.
    chkAtivo->setChecked(ATabela.Ativo);
}

// A new table starts active and not default. Unticking the default box leaves Ativa untouched, so
// its own line is needed.
void TTabelaPrecoForm::LimparEditores()
{
    edtDescricao->clear();
    chkTabelaPadrao->setChecked(false);
    chkAtivo->setChecked(true);
}

// Judges the record passed in, not the check box, so an unsaved tick does not block deletion.
QString TTabelaPrecoForm::MotivoRecusaExclusao(const TTabelaPreco &ATabela) const
{
    return ATabela.TabelaPadrao ? QStringLiteral("A tabela de preço padrão não pode ser excluída.")
                                : QString();
}

// The else branch matters when moving from the default table to another: without it the badge of
// the former would remain.
void TTabelaPrecoForm::AposCarregarRegistro(const TTabelaPreco &ATabela)
{
    if (ATabela.TabelaPadrao)
        DefinirSituacao(QStringLiteral("Padrão"), stInformacao,
                        QStringLiteral("Tabela padrão da empresa: permanece ativa até outra assumir."));
    else
        LimparSituacao();
}
