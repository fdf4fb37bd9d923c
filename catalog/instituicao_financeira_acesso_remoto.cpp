/*
 * Translates banks between the API's JSON and the client's structs, and sets up the paged client
 * that uses those translations. The constructor hands the reader and the writer to the generic
 * base as functions, together with the path and the error messages, so this class needs no request
 * code of its own. Reading and writing use the same field names for the values they share.
 */
#include "catalog/instituicao_financeira_acesso_remoto.h"

namespace {

// Used for the two codes a bank may lack, so that a missing code goes out as null and not as an
// empty text.
TJSONValor TextoOuNulo(const QString &ATexto)
{
    return ATexto.isEmpty() ? TJSONValor::Nulo() : TJSONValor::Texto(ATexto);
}

} // namespace

TInstituicaoFinanceira LerInstituicaoFinanceiraJSON(const TJSONValor &AObjeto)
{
    TInstituicaoFinanceira banco;
    banco.Id = LerInteiroJSON(AObjeto, QStringLiteral("id_instituicao_financeira"));
    banco.UUID = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("uuid_instituicao_financeira"));
    banco.ISPB = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("ispb"));
    banco.CodigoCompensacao = LerTextoSeTipadoJSON(AObjeto, QStringLiteral("codigo_compensacao"));
    banco.NomeReduzido = LerTextoJSON(AObjeto, QStringLiteral("nome_reduzido"));
    banco.NomeInstituicao = LerTextoJSON(AObjeto, QStringLiteral("nome_instituicao"));
    banco.OrigemCadastro = LerTextoJSON(AObjeto, QStringLiteral("origem_cadastro"));
    banco.Ativo = LerBooleanoJSON(AObjeto, QStringLiteral("ativo"));
    banco.EmUso = LerBooleanoJSON(AObjeto, QStringLiteral("em_uso"));
    banco.Versao = LerInteiro64JSON(AObjeto, QStringLiteral("versao"));
    return banco;
}

// Id, UUID, origin and the in-use flag are read but not written; the write struct has no place for
// them. The version is the one member that may be absent: 7 is sent as 7, 0 leaves the member out.
TJSONValor EscreverInstituicaoFinanceiraJSON(const TInstituicaoFinanceiraGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(QStringLiteral("ispb"), TextoOuNulo(ADados.ISPB));
    objeto.AdicionarMembro(QStringLiteral("codigo_compensacao"), TextoOuNulo(ADados.CodigoCompensacao));
    objeto.AdicionarMembro(QStringLiteral("nome_reduzido"), TJSONValor::Texto(ADados.NomeReduzido));
    objeto.AdicionarMembro(QStringLiteral("nome_instituicao"), TJSONValor::Texto(ADados.NomeInstituicao));
    objeto.AdicionarMembro(QStringLiteral("ativo"), TJSONValor::Booleano(ADados.Ativo));
    // A new bank has no version yet and is written without one.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

// The values in braces are positional, so their order must follow the base's configuration struct.
// The three list messages form a nested group of their own.
TInstituicaoFinanceiraAcessoRemoto::TInstituicaoFinanceiraAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoPaginado(AHTTP, std::move(AContexto),
                            {QStringLiteral("/instituicoes-financeiras"),
                             QString(),
                             QStringLiteral("A API retornou dados inválidos para o banco."),
                             {QStringLiteral("A API retornou uma lista de bancos inválida."),
                              QStringLiteral("A API não retornou os bancos."),
                              QStringLiteral("A API retornou um banco inválido.")},
                             LerInstituicaoFinanceiraJSON,
                             EscreverInstituicaoFinanceiraJSON})
{}
