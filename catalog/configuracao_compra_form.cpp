/*
 * Page with one choice, how the unit receives purchased goods, built on the common settings page.
 * Carregar and Salvar both end in Mostrar, which keeps the settings received and selects their
 * mode in the list. The combo box index is the position in ModosEntradaCompra, and that is how a
 * selection becomes a code and a help text. The stored copy supplies the version sent with the
 * next save.
 */
#include "catalog/configuracao_compra_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/painel.h"

#include <QLabel>

TConfiguracaoCompraForm::TConfiguracaoCompraForm(QWidget *AOwner, THTTP *AHTTP,
                                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                                 const QStringList &APermissoes, bool AAdministradorSistema)
    : TfrmConfiguracaoBase(
          AOwner, APermissoes, AAdministradorSistema,
          {QStringLiteral("Configuração de compras"),
           QStringLiteral("Defina como a unidade de trabalho atual recebe a mercadoria comprada."),
           QStringLiteral("O modo escolhido vale para as próximas entradas desta unidade."),
           QStringLiteral("CONFIGURACAO_COMPRA.ALTERAR")})
    , FAPI(AHTTP, std::move(AContexto))
{}

TDescritorPagina TConfiguracaoCompraForm::Descritor()
{
    return {QStringLiteral("configuracao-compra"), QStringLiteral("Config Compras"),
            QStringLiteral("CONFIGURACAO_COMPRA")};
}

void TConfiguracaoCompraForm::CriarControles()
{
    TfrmConfiguracaoBase::CriarControles();
    FSecaoEntrada = CriarSecao(QStringLiteral("Entrada"), QStringLiteral("Entrada de compra"), 156);
    TPainelSuperficie *conteudo = FSecaoEntrada.Conteudo;
    lblModoEntrada =
        Nomeado(new QLabel(QStringLiteral("Como a mercadoria chega"), conteudo), "lblModoEntrada");
    lblModoEntrada->setGeometry(24, 8, 400, 20);
    cmbModoEntrada = Nomeado(new TCampoLista(conteudo), "cmbModoEntrada");
    cmbModoEntrada->setGeometry(24, 32, 400, 36);
    for (const TModoEntradaCompra &modo : ModosEntradaCompra())
        cmbModoEntrada->addItem(modo.Descricao);
    // QComboBox selects the first item when it is filled, so the selection is cleared to avoid
    // showing a mode before the settings are loaded.
    cmbModoEntrada->setCurrentIndex(-1);
    lblAjudaModoEntrada = CriarAjuda(conteudo, "lblAjudaModoEntrada", QString(), QRect(24, 80, 800, 60));
    // Connected after the items and the help label exist, because AtualizarAjuda writes to that
    // label.
    connect(cmbModoEntrada, &QComboBox::currentIndexChanged, this, [this] { AtualizarAjuda(); });
}

void TConfiguracaoCompraForm::Carregar()
{
    Mostrar(FAPI.Obter());
}

void TConfiguracaoCompraForm::Mostrar(const TConfiguracaoCompra &AConfiguracao)
{
    // Kept for its Versao, which Salvar sends back.
    FConfiguracao = AConfiguracao;
    // Code "G" gives index 2; a code that is not in the list stays at -1 and shows no selection.
    int indice = -1;
    for (int i = 0; i < ModosEntradaCompra().size(); ++i)
        if (ModosEntradaCompra().at(i).Codigo == AConfiguracao.ModoEntrada)
            indice = i;
    cmbModoEntrada->setCurrentIndex(indice);
    // Called explicitly because currentIndexChanged is not emitted when the index stays the same,
    // as when -1 is set again.
    AtualizarAjuda();
}

void TConfiguracaoCompraForm::AtualizarAjuda()
{
    const int indice = cmbModoEntrada->currentIndex();
    lblAjudaModoEntrada->setText(indice >= 0 ? ModosEntradaCompra().value(indice).Ajuda : QString());
}

void TConfiguracaoCompraForm::Salvar()
{
    const int indice = cmbModoEntrada->currentIndex();
    // Recusar throws, so the code below runs with a valid index.
    if (indice < 0 || indice >= ModosEntradaCompra().size())
        Recusar(cmbModoEntrada, QStringLiteral("Informe como esta unidade recebe a mercadoria."));
    TConfiguracaoCompraGravacao dados;
    dados.ModoEntrada = ModosEntradaCompra().at(indice).Codigo;
    dados.Versao = FConfiguracao.Versao;
    // Showing the answer replaces the stored version, so a second save in a row carries the new
    // one. If the request throws, the previous settings and the user's selection remain.
    Mostrar(FAPI.Atualizar(dados));
}

QString TConfiguracaoCompraForm::MensagemGravada() const
{
    return QStringLiteral("Configuração de compras gravada com sucesso.");
}

void TConfiguracaoCompraForm::AplicarSomenteLeitura()
{
    // Just the list needs locking here; the base page disables the save button itself.
    cmbModoEntrada->setEnabled(false);
}
