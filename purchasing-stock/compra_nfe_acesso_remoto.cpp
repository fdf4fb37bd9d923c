/*
 * Sends a supplier's invoice XML to the server as a multipart form and turns the answer into an
 * import result or an exception. Importar checks the context and the file, posts the form with the
 * session's credentials and hands the response to LerCompraNFeImportacaoDaResposta. That reader
 * keeps no state and sorts an answer by status first and by the server's code next, so an unknown
 * supplier reaches the caller with the issuer's data attached.
 */
#include "purchasing-stock/compra_nfe_acesso_remoto.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/cliente_http_plataforma.h"
#include "framework/http/http.h"

#include <QFileInfo>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Compared for exact equality with a refusal's "codigo": any other spelling or case leads to the
// general EHTTPErro.
const QString CCodigoFornecedorAusente = u"COMPRA_NFE_FORNECEDOR_AUSENTE"_s;

// 0 unless the member is a whole number within int: the city code only helps fill the supplier's address.
int InteiroOuZero(const TJSONValor &AObjeto, QStringView ANome)
{
    // The order of the tests matters: membro is used only after the null test, and valor is
    // compared with the limits only once TentarInteiro has filled it. 1234567 is returned as it
    // is; 3000000000 fits qint64 but not int and gives 0.
    const TJSONValor *membro = AObjeto.Membro(ANome);
    qint64 valor = 0;
    if (!membro || !membro->EhNumero() || !membro->TentarInteiro(valor) ||
        valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
        return 0;
    return int(valor);
}

// Document numbers, CEP and telephone stay text, so leading zeros survive; the city code is the
// one number.
TCompraNFeEmitente LerEmitente(const TJSONValor &AObjeto)
{
    const auto texto = [&AObjeto](const QString &ANome) { return LerTextoSeTipadoJSON(AObjeto, ANome); };
    TCompraNFeEmitente emitente;
    emitente.CPFouCNPJ = texto(u"cpf_cnpj"_s);
    emitente.RazaoSocial = texto(u"razao_social"_s);
    emitente.NomeFantasia = texto(u"nome_fantasia"_s);
    emitente.InscricaoEstadual = texto(u"inscricao_estadual"_s);
    emitente.Logradouro = texto(u"logradouro"_s);
    emitente.Numero = texto(u"numero"_s);
    emitente.Complemento = texto(u"complemento"_s);
    emitente.Bairro = texto(u"bairro"_s);
    emitente.CodigoIbgeCidade = InteiroOuZero(AObjeto, u"codigo_ibge_cidade");
    emitente.NomeCidade = texto(u"nome_cidade"_s);
    emitente.SiglaEstado = texto(u"sigla_estado"_s);
    emitente.CEP = texto(u"cep"_s);
    emitente.Telefone = texto(u"telefone"_s);
    return emitente;
}

} // namespace

// Holds its own copy of the issuer, because the JSON it was read from is gone once the exception
// leaves the reader.
ECompraNFeFornecedorNaoCadastrado::ECompraNFeFornecedorNaoCadastrado(const QString &AMensagem,
                                                                     const TCompraNFeEmitente &AEmitente)
    : Exception(AMensagem)
    , FEmitente(AEmitente)
{}

TCompraNFeAcessoRemoto::TCompraNFeAcessoRemoto(THTTP *AHTTP,
                                               std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
{}

TCompraNFeResultadoImportacao TCompraNFeAcessoRemoto::Importar(const QString &ACaminhoArquivo,
                                                               int AIdLocalEstoque) const
{
    ExigirContexto();
    if (!QFileInfo(ACaminhoArquivo).isFile())
        throw EHTTPErro(u"Arquivo não encontrado: "_s + ACaminhoArquivo, 0, u"ARQUIVO"_s, QString());

    TDadosFormularioMultipart formulario;
    formulario.AdicionarCampo(u"id_local_estoque"_s, QString::number(AIdLocalEstoque));
    formulario.AdicionarArquivoDoDisco(u"arquivo"_s, ACaminhoArquivo, "application/xml");
    // Read once, so the token, company and unit of the request come from the same reading.
    const TCredenciaisAcesso credenciais = LerCredenciais();
    const THTTPResposta resposta = HTTP().PostMultipartComEmpresaUnidadeOp(
        u"/compras/entradas/importacoes-xml"_s, formulario, credenciais.Token, credenciais.IdEmpresa,
        credenciais.IdUnidadeOp);
    return LerCompraNFeImportacaoDaResposta(resposta);
}

TCompraNFeResultadoImportacao LerCompraNFeImportacaoDaResposta(const THTTPResposta &AResposta)
{
    // A refusal carries its reason in the body, so the body is read whatever the status.
    const TJSONValor corpo =
        LerObjetoDaResposta(AResposta, u"A API retornou uma resposta inválida para a importação."_s);
    // Only 201 is success: a 200 with a well-formed object still takes the error branch.
    const int status = AResposta.CodigoStatus();
    if (status != 201) {
        const QString codigo =
            TextoLimitadoParaExibicao(LerTextoSeTipadoJSON(corpo, u"codigo"_s), CMaximoCodigoServidor);
        QString mensagem =
            TextoLimitadoParaExibicao(LerTextoSeTipadoJSON(corpo, u"mensagem"_s), CMaximoMensagemServidor);
        // An error box without a word tells the user nothing: the status at least says what happened.
        if (TextoVazioOuBranco(mensagem))
            mensagem = Formatar(u"A API respondeu com HTTP %d."_s, status);
        // The code alone decides here, whatever the refusal's status. This exception carries the
        // message and the issuer, but neither status nor code.
        if (codigo == CCodigoFornecedorAusente)
            throw ECompraNFeFornecedorNaoCadastrado(mensagem,
                                                    LerEmitente(LerObjetoJSON(corpo, u"emitente"_s)));
        throw EHTTPErro(mensagem, status, codigo, QString());
    }

    TCompraNFeResultadoImportacao resultado;
    resultado.IdEntrada = LerInteiro64JSON(corpo, u"id_entrada"_s);
    resultado.ChaveAcesso = LerTextoSeTipadoJSON(corpo, u"chave_acesso"_s);
    resultado.ItensDaNota = LerInteiroSeTipadoJSON(corpo, u"itens_da_nota"_s);
    resultado.ItensReconhecidos = LerInteiroSeTipadoJSON(corpo, u"itens_reconhecidos"_s);
    return resultado;
}
