/*
 * Reads and writes the purchase settings through one API route and holds the table of receiving
 * modes. Obter and Atualizar both pass the answer through Ler, so a save returns the settings as
 * the server answered them, including the version. The mode travels as a short code, compared
 * exactly, and the table ties that code to the texts shown on the page.
 */
#include "catalog/configuracao_compra_acesso_remoto.h"

#include "framework/json/json.h"

namespace {

const QString GRota = QStringLiteral("/compras/configuracao");
const QString GInvalida = QStringLiteral("A API retornou uma configuração de compras inválida.");

} // namespace

bool TConfiguracaoCompra::ExigeConferencia() const
{
    // An unknown or empty code gives false here and in EsconderQuantidadeEsperada.
    return ModoEntrada == QLatin1String("C") || ModoEntrada == QLatin1String("G");
}

bool TConfiguracaoCompra::EsconderQuantidadeEsperada() const
{
    return ModoEntrada == QLatin1String("G");
}

const QList<TModoEntradaCompra> &ModosEntradaCompra()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters: the page uses the position in this list as the index of its combo
    // box.
    static const QList<TModoEntradaCompra> modos{
        {QStringLiteral("D"), QStringLiteral("Entrada direta"),
         QStringLiteral("Uma tela só. Quem lança a nota confere olhando a tela e finaliza a entrada na mesma "
                        "operação. É o modo indicado para quem recebe pouco.")},
        {QStringLiteral("C"), QStringLiteral("Com conferência"),
         QStringLiteral(
             "A nota é lançada e a entrada fica pendente. Uma segunda tela mostra o que a nota espera "
             "e o conferente digita o que contou. A entrada não finaliza sem essa contagem.")},
        {QStringLiteral("G"), QStringLiteral("Conferência cega"),
         QStringLiteral(
             "Igual ao modo com conferência, com uma diferença: a tela de contagem não mostra as "
             "quantidades da nota. Quem conta digita o que viu, sem âncora, e a comparação aparece "
             "depois.")},
    };
    return modos;
}

TJSONValor EscreverConfiguracaoCompraJSON(const TConfiguracaoCompraGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("modo_entrada"), TJSONValor::Texto(ADados.ModoEntrada));
    objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

TConfiguracaoCompra TConfiguracaoCompraAcessoRemoto::Ler(const TJSONValor &AObjeto) const
{
    TConfiguracaoCompra configuracao;
    // The code as it came: the page decides what an unknown one shows.
    configuracao.ModoEntrada = LerTextoJSON(AObjeto, QStringLiteral("modo_entrada"));
    configuracao.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    // The company and unit come from the session at the moment the answer is read, so the object
    // says which unit it was read under.
    configuracao.IdEmpresa = Contexto().ObterIdEmpresa();
    configuracao.IdUnidade = Contexto().ObterIdUnidadeOper();
    return configuracao;
}

TConfiguracaoCompra TConfiguracaoCompraAcessoRemoto::Obter() const
{
    return Ler(RequisitarObjeto(TVerboAPI::Get, GRota, 200, GInvalida));
}

TConfiguracaoCompra
TConfiguracaoCompraAcessoRemoto::Atualizar(const TConfiguracaoCompraGravacao &ADados) const
{
    // The body is turned into a string byte by byte, which is exact while the JSON is plain ASCII,
    // as the keys, the version and the codes D, C and G are.
    return Ler(RequisitarObjeto(TVerboAPI::Put, GRota, 200, GInvalida,
                                QString::fromLatin1(EscreverJSON(EscreverConfiguracaoCompraJSON(ADados)))));
}
