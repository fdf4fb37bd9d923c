#include "catalog/form_base_cadastro_simples.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <cmath>

namespace {

// The widest the data section grows: the default box needs room beside the Ativo box.
constexpr int LarguraSecaoComPadrao = 880;
constexpr int LarguraSecaoSemPadrao = 680;

// Design size of the filter panel the ruler is built over: the columns are read from this width.
constexpr int LarguraFiltros = 848;

QString TextoStatusNavegacao()
{
    return QStringLiteral("Informe uma descrição e pressione F5 para pesquisar.");
}

void DefinirCorTexto(QWidget *AControle, const QColor &ACor)
{
    QPalette paleta = AControle->palette();
    paleta.setColor(QPalette::WindowText, ACor);
    AControle->setPalette(paleta);
}

} // namespace

TfrmBaseCadastroSimples::TfrmBaseCadastroSimples(QWidget *AOwner)
    : TfrmCadastro<TCadastroSimplesItem>(AOwner)
{
    setWindowTitle(QStringLiteral("Cadastro simples"));
    DefinirColunasDoRegistro();
}

void TfrmBaseCadastroSimples::Configurar(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                         const TCadastroSimplesConfiguracao &AConfiguracao,
                                         const QString &ATituloPlural, const QString &ATituloSingular,
                                         const QString &ARotuloDescricao)
{
    FAPI = std::make_unique<TCadastroSimplesAcessoRemoto>(AHTTP, std::move(AContexto), AConfiguracao);
    FConfiguracao = AConfiguracao;
    setWindowTitle(ATituloPlural);
    TTextosCadastro textos = Textos();
    textos.TituloSingular = ATituloSingular;
    DefinirTextos(textos);
    FRotuloDescricao = ARotuloDescricao;
    DefinirColunasDoRegistro();
    DefinirLarguraMaximaSecoes(PossuiPadrao() ? LarguraSecaoComPadrao : LarguraSecaoSemPadrao);
    // Before creation the controls are built from these values; a page configured again afterwards
    // shows its new texts at once.
    if (lblDescricao)
        AplicarTextos();
}

void TfrmBaseCadastroSimples::DefinirColunasDoRegistro()
{
    using TColuna = TColunaCadastro<TCadastroSimplesItem>;
    QList<TColuna> colunas{
        TColuna::Codigo(QStringLiteral("Código"), 90),
        TColuna::TextoDe(QStringLiteral("Descrição"), 520, &TCadastroSimplesItem::Descricao),
        TColuna::SeloDe(QStringLiteral("Ativo"), 80, &TCadastroSimplesItem::Ativo)};
    if (PossuiPadrao())
        colunas.append(TColuna::SimNaoDe(QStringLiteral("Padrão"), 90, &TCadastroSimplesItem::Padrao));
    DefinirColunas(colunas, 1);
}

void TfrmBaseCadastroSimples::AplicarTextos()
{
    lblDescricao->setText(FRotuloDescricao);
    chkPadrao->setHidden(!PossuiPadrao());
}

void TfrmBaseCadastroSimples::CriarControles()
{
    TfrmCadastro::CriarControles();

    // Filters, placed by hand on the panel's ruler.
    pnlFiltros->resize(LarguraFiltros, 108);
    lblPesquisa = Nomeado(new QLabel(QStringLiteral("Descrição"), pnlFiltros), "lblPesquisa");
    lblPesquisa->setGeometry(24, 16, 200, 20);
    edtPesquisa = Nomeado(new TCampoTexto(pnlFiltros), "edtPesquisa");
    edtPesquisa->setGeometry(24, 41, 525, 40);
    lblNavegacaoStatus = Nomeado(new QLabel(TextoStatusNavegacao(), pnlFiltros), "lblNavegacaoStatus");
    lblNavegacaoStatus->setGeometry(24, 86, 700, 20);
    DefinirCorTexto(lblNavegacaoStatus, CorTextoCinza());

    // The body is placed by hand on a 12-column ruler: the description over eight columns, then the two
    // boxes (a register without a default lays it out again over nine).
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do cadastro"), 84);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 500, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 525, 36);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(573, 38, 100, 24);
    chkPadrao = Nomeado(new TCampoMarcacao(QStringLiteral("Padrão"), conteudo), "chkPadrao");
    chkPadrao->setGeometry(711, 38, 100, 24);
    AplicarTextos();
    DefinirCampoInicial(edtDescricao);
}

void TfrmBaseCadastroSimples::AoCriar()
{
    TfrmCadastro::AoCriar();
    FTamanhoPagina = 200;
    CriarRegua(pnlFiltros);
    FReguaDados = CriarRegua(FSecaoDados.Conteudo);
}

void TfrmBaseCadastroSimples::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    DefinirCorTexto(chkAtivo, CorPaleta(4));
    if (!PossuiPadrao())
        DisporDadosSemPadrao();
    CentralizarSecoes();
}

TCadastroSimplesAcessoRemoto &TfrmBaseCadastroSimples::API() const
{
    // Every register page configures itself in its constructor; this guards the generic page on its own.
    if (!FAPI)
        throw EInvalidOpException(QStringLiteral("O cadastro não foi configurado."));
    return *FAPI;
}

void TfrmBaseCadastroSimples::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
}

QString TfrmBaseCadastroSimples::TextoSelecao(int ALinha) const
{
    return Formatar(QStringLiteral("Selecionado: %s nº %d · %s"), TituloSingular(), IdDaLinha(ALinha),
                    DescricaoDaLinha(ALinha));
}

void TfrmBaseCadastroSimples::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    // The default record keeps both boxes: switching either off on its own page would leave the register
    // without a default.
    const bool marcacoesLivres = !ASomenteLeitura && !PadraoAtual();
    chkAtivo->setEnabled(marcacoesLivres);
    chkPadrao->setEnabled(marcacoesLivres);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

QString TfrmBaseCadastroSimples::MotivoRecusaExclusao(const TCadastroSimplesItem &AItem) const
{
    return AItem.Padrao
               ? QStringLiteral("O cadastro padrão não pode ser excluído. Marque outro como padrão antes.")
               : QString();
}

void TfrmBaseCadastroSimples::LimparEditores()
{
    edtDescricao->clear();
    chkAtivo->setChecked(true);
    chkPadrao->setChecked(false);
}

void TfrmBaseCadastroSimples::AposCarregarRegistro(const TCadastroSimplesItem &AItem)
{
    if (AItem.Padrao)
        DefinirSituacao(QStringLiteral("Padrão"), stNeutro,
                        QStringLiteral("Para trocar o padrão, marque outro como padrão."));
    else
        LimparSituacao();
}

void TfrmBaseCadastroSimples::PesquisarPagina()
{
    TfrmCadastro::PesquisarPagina();
    lblNavegacaoStatus->setText(TextoStatusNavegacao());
}

QList<TCadastroSimplesItem> TfrmBaseCadastroSimples::ListarRegistros(bool &ATemProximaPagina)
{
    // Active and inactive records alike, all in one answer: this page is where inactive ones are switched
    // back on.
    ATemProximaPagina = false;
    return API().Listar(edtPesquisa->text(), false);
}

TCadastroSimplesItem TfrmBaseCadastroSimples::ObterRegistro(qint64 AId)
{
    return API().Obter(AId);
}

TCadastroSimplesItem TfrmBaseCadastroSimples::GravarRegistro(bool AInclusao)
{
    TCadastroSimplesGravacao dados;
    dados.Descricao = edtDescricao->text();
    dados.Ativo = chkAtivo->isChecked();
    dados.Padrao = PossuiPadrao() && chkPadrao->isChecked();
    dados.Versao = AInclusao ? 0 : VersaoAtual();
    return AInclusao ? API().Criar(dados) : API().Atualizar(IdAtual(), dados);
}

void TfrmBaseCadastroSimples::ExcluirRegistroRemoto(qint64 AId)
{
    API().Excluir(AId);
}

void TfrmBaseCadastroSimples::MostrarRegistro(const TCadastroSimplesItem &AItem)
{
    edtDescricao->setText(AItem.Descricao);
    chkAtivo->setChecked(AItem.Ativo);
    chkPadrao->setChecked(AItem.Padrao);
}

void TfrmBaseCadastroSimples::DisporDadosSemPadrao()
{
    // The description takes nine of the ruler's twelve columns and the Ativo box follows it; the ruler is
    // built again so it starts from these positions.
    constexpr int margem = 24;
    constexpr int calha = 24;
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    const int largura = conteudo->contentsRect().width();
    const int bloco = static_cast<int>(std::nearbyint((largura + calha - 2 * margem) / 12.0 * 9));
    edtDescricao->resize(bloco - calha, edtDescricao->height());
    chkAtivo->setGeometry(margem + bloco, chkAtivo->y(), 100, chkAtivo->height());
    delete FReguaDados.data();
    FReguaDados = CriarRegua(conteudo);
}
