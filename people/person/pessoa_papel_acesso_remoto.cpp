/*
 * Runs the person operations for one role over a fixed route, such as creating, linking, reading
 * and deleting. Each operation first demands a session context, then checks the id where it takes
 * one, and only then reads the credentials and calls the shared person client. Writes pass through
 * Gravar, which hands over the role's complement and drops the pending role data afterwards. Reads
 * and deletions bypass it and leave that data alone.
 */
#include "people/person/pessoa_papel_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"

namespace {

// The exception text is just the parameter name, so the caller learns which argument was blank.
void ExigirTexto(const QString &AValor, const QString &ANomeParametro)
{
    if (TextoVazioOuBranco(AValor))
        throw EArgumentException(ANomeParametro);
}

// Drops the role's pending write data when the write is over, whether it succeeded or raised.
class TDescartePendentes final
{
public:
    explicit TDescartePendentes(std::function<void()> ADescartar)
        : FDescartar(std::move(ADescartar))
    {}
    // Runs during stack unwinding too, which is how a raised write is covered. A destructor is
    // noexcept by default, so an exception leaving FDescartar would end the program: the callback
    // must neither raise nor be empty.
    ~TDescartePendentes() { FDescartar(); }
    // A copy would run the discard a second time, at the end of its own scope.
    TDescartePendentes(const TDescartePendentes &) = delete;
    TDescartePendentes &operator=(const TDescartePendentes &) = delete;

private:
    std::function<void()> FDescartar;
};

} // namespace

TPessoaPapelAcessoRemoto::TPessoaPapelAcessoRemoto(THTTP *AHTTP,
                                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                                   const QString &ARotaBase, const QString &AArtigoPapel,
                                                   const QString &ANomePapel)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
{
    ExigirTexto(ARotaBase, QStringLiteral("ARotaBase"));
    ExigirTexto(AArtigoPapel, QStringLiteral("AArtigoPapel"));
    ExigirTexto(ANomePapel, QStringLiteral("ANomePapel"));
    // Article and name are joined once for the messages: "O" and "cliente" give "O cliente", and
    // ExigirIdPapel then raises "O cliente deve ser informado."
    FIdentificacaoPapel = Trim(AArtigoPapel) + QLatin1Char(' ') + Trim(ANomePapel);
    FPessoaAPI = std::make_unique<TPessoaAcessoRemoto>(AHTTP);
    FRotaBase = RotaSemBarrasFinais(Trim(ARotaBase));
}

void TPessoaPapelAcessoRemoto::ExigirIdPapel(int AIdPessoa) const
{
    if (AIdPessoa < 1)
        throw EArgumentException(FIdentificacaoPapel + QStringLiteral(" deve ser informado."));
}

TPessoa TPessoaPapelAcessoRemoto::Gravar(const std::function<TPessoa(const TComplementoPessoa &)> &AEnviar)
{
    // Declared before Complemento() is called, so the data is dropped even if building the
    // complement raises. The guard is destroyed after AEnviar has returned, so the pending data is
    // still there while the body is written and the answer read.
    TDescartePendentes descarte([this] { DescartarPendentes(); });
    return AEnviar(Complemento());
}

TPessoa TPessoaPapelAcessoRemoto::AssociarPessoa(int AIdPessoa)
{
    ExigirContexto();
    // Checked before Gravar, so a refused id sends nothing and leaves the pending data in place
    // for another try. The same holds for the checks in Atualizar and Criar.
    if (AIdPessoa < 1)
        throw EArgumentException(QStringLiteral("A pessoa deve ser informada."));
    const TCredenciaisAcesso credenciais = LerCredenciais();
    // Capturing by reference is fine here because Gravar calls the lambda before it returns and
    // does not keep it.
    return Gravar([&](const TComplementoPessoa &AComplemento) {
        return FPessoaAPI->AssociarPessoa(FRotaBase, credenciais, AIdPessoa, AComplemento);
    });
}

TPessoa TPessoaPapelAcessoRemoto::Atualizar(int AIdPessoa, const TPessoaGravacao &ADados)
{
    ExigirContexto();
    ExigirIdPapel(AIdPessoa);
    const TCredenciaisAcesso credenciais = LerCredenciais();
    return Gravar([&](const TComplementoPessoa &AComplemento) {
        return FPessoaAPI->Atualizar(FRotaBase, credenciais, AIdPessoa, ADados, AComplemento);
    });
}

TPessoa TPessoaPapelAcessoRemoto::Criar(const TPessoaGravacao &ADados)
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    return Gravar([&](const TComplementoPessoa &AComplemento) {
        return FPessoaAPI->Criar(FRotaBase, credenciais, ADados, AComplemento);
    });
}

void TPessoaPapelAcessoRemoto::Excluir(int AIdPessoa)
{
    ExigirContexto();
    ExigirIdPapel(AIdPessoa);
    // No complement goes along, since a deletion returns no person for the role to read.
    FPessoaAPI->Excluir(FRotaBase, LerCredenciais(), AIdPessoa);
}

TPessoaPagina TPessoaPapelAcessoRemoto::Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                               bool ASomenteAtivos)
{
    ExigirContexto();
    return FPessoaAPI->Listar(FRotaBase, LerCredenciais(), APagina, ATamanhoPagina, APesquisa,
                              ASomenteAtivos);
}

TPessoaResultadoLocalizacao TPessoaPapelAcessoRemoto::LocalizarPorDocumento(const QString &ACPFouCNPJ)
{
    ExigirContexto();
    return FPessoaAPI->LocalizarPorDocumento(FRotaBase, LerCredenciais(), ACPFouCNPJ);
}

QList<TPessoaSugestao>
TPessoaPapelAcessoRemoto::LocalizarPorDocumentoEstrangeiro(const QString &ADocumentoEstrangeiro)
{
    ExigirContexto();
    return FPessoaAPI->LocalizarPorDocumentoEstrangeiro(FRotaBase, LerCredenciais(), ADocumentoEstrangeiro);
}

TPessoa TPessoaPapelAcessoRemoto::Obter(int AIdPessoa)
{
    ExigirContexto();
    ExigirIdPapel(AIdPessoa);
    // The complement is passed so that the role can read its own data from the answer. Gravar is
    // not used, so a read made while a write is being prepared does not drop the pending data.
    return FPessoaAPI->Obter(FRotaBase, LerCredenciais(), AIdPessoa, Complemento());
}

QList<TPessoaSugestao> TPessoaPapelAcessoRemoto::SugerirPessoas(const QString &APesquisa)
{
    ExigirContexto();
    return FPessoaAPI->SugerirPessoas(FRotaBase, LerCredenciais(), APesquisa);
}
