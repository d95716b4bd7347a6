// Français.
(function(root) {
'use strict';
var catalog = {
  tag : 'fr',
  name : 'Français',
  messages : {
    'page.title' : 'Configuration Kestrova LQ-5810A',
    'page.noBridge' :
        'Cette page est l\u2019assistant de configuration du programme Launara et ne fonctionne que dans celui-ci.',
    'header.title' : 'Configuration de la caméra',
    'language.label' : 'Langue',
    'steps.label' : 'Étapes de la configuration',
    'steps.search' : 'Recherche',
    'steps.login' : 'Mot de passe',
    'steps.wifi' : 'Wi-Fi',
    'steps.address' : 'Adresse',
    'steps.apply' : 'Application',
    'steps.done' : 'Terminé',

    'common.back' : 'Retour',
    'common.next' : 'Suivant',
    'common.optional' : '(facultatif)',
    'common.quoted' : '\u00ab\u00a0{text}\u00a0\u00bb',

    'error.noBridge' : 'Cette page ne fonctionne que dans le programme Launara.',
    'error.failed' : 'Le programme n\u2019a pas pu exécuter la demande ({detail}).',
    'error.unexpected' : 'Réponse inattendue du programme (état {status}).',
    'error.unexpectedMessage' : 'Réponse inattendue du programme (état {status}\u00a0: {message}).',
    'error.noAnswer' : 'Le programme n\u2019a pas répondu. Veuillez réessayer.',

    'camera.named' : '\u00ab\u00a0{label}\u00a0\u00bb ({ip})',
    'camera.unnamed' : 'sans nom ({ip})',
    'camera.noName' : '(sans nom)',
    'camera.detail' : 'Adresse {ip}  \u00b7  MAC {mac}',
    'camera.network' : 'Masque {mask}  \u00b7  Passerelle {gateway}',
    'camera.sharesAddress' : 'Une autre caméra de cette liste a la même adresse.',

    'search.title' : 'Rechercher la caméra',
    'search.intro' : 'Branchez la caméra sur le secteur et sur le même réseau que cet ordinateur, puis lancez ' +
                         'la recherche. Elle dure environ {duration}.',
    'search.legend' : 'Caméras trouvées\u00a0: choisissez celle à configurer',
    'search.emptyTitle' : 'Aucune caméra n\u2019a répondu.',
    'search.emptyCheck' : 'Vérifiez que\u00a0:',
    'search.emptyPower' : 'la caméra est alimentée (son voyant est allumé)\u00a0;',
    'search.emptyCable' : 'son câble réseau est branché aux deux bouts\u00a0;',
    'search.emptyNetwork' :
        'cet ordinateur est sur le même réseau que la caméra (même switch ou même routeur).',
    'search.button' : 'Rechercher les caméras',
    'search.again' : 'Relancer la recherche',
    'search.searching' : 'Recherche en cours\u2026 (environ {duration})',
    'search.failed' : 'La recherche a échoué (état {status}).',
    'search.found' : {
      one : '{count} caméra trouvée.',
      many : '{count} de caméras trouvées.',
      other : '{count} caméras trouvées.',
    },
    'search.chooseFirst' : 'Choisissez d\u2019abord une caméra.',
    'search.reachedInstead' :
        'La connexion atteindrait à sa place la caméra {camera}, listée avant elle avec la même adresse. ' +
        'Configurez d\u2019abord celle-ci (elle recevra une nouvelle adresse), puis relancez la recherche.',

    'login.title' : 'Connexion et nouveau mot de passe',
    'login.lead' : 'Caméra {camera}. Indiquez ses identifiants actuels et le nouveau mot de passe à lui donner.',
    'login.user' : 'Nom d\u2019utilisateur',
    'login.password' : 'Mot de passe actuel',
    'login.newPassword' : 'Nouveau mot de passe',
    'login.newPasswordHint' : '{max} caractères au plus\u00a0; les lettres hors A\u2013Z comptent pour 2 ou plus.',
    'login.newPassword2' : 'Confirmer le mot de passe',
    'login.keep' : 'Garder le nouveau mot de passe',
    'login.submit' : 'Changer le mot de passe',
    'login.changedBefore' : 'Le mot de passe a été changé. Pour le changer encore, indiquez le nouveau comme ' +
                                'mot de passe actuel.',
    'login.noUser' : 'Indiquez le nom d\u2019utilisateur.',
    'login.working' : 'Connexion et changement du mot de passe\u2026',
    'login.refused' : 'La caméra a refusé ce nom d\u2019utilisateur ou ce mot de passe.',
    'login.noAnswer' : 'La caméra n\u2019a pas répondu à l\u2019adresse {ip}. Elle a peut-être quitté le ' +
                           'réseau ou changé d\u2019adresse\u00a0: revenez en arrière et relancez la recherche.',
    'login.tooLong' : 'La caméra garde au plus {max}\u00a0octets\u00a0; ce mot de passe est plus long.',
    'login.notTaken' : 'La connexion a réussi, mais la caméra n\u2019a pas pris le nouveau mot de passe\u00a0: ' +
                           'elle n\u2019a pas de compte à ce nom (attention aux majuscules), ou elle a refusé ' +
                           'le changement.',

    'password.empty' : 'Choisissez un nouveau mot de passe.',
    'password.tooLongChars' : 'Trop long\u00a0: {count}\u00a0caractères, la caméra en garde au plus {max}.',
    'password.tooLongBytes' : 'Trop long\u00a0: {count}\u00a0octets, la caméra en garde au plus {max} (les ' +
                                  'lettres hors A\u2013Z comptent pour 2 ou plus).',
    'password.mismatch' : 'Les deux nouveaux mots de passe ne sont pas identiques.',

    'wifi.title' : 'Choisir le réseau Wi-Fi',
    'wifi.lead' : 'Réseaux que voit la caméra {camera}. Pour une caméra uniquement filaire, passez cette étape.',
    'wifi.legend' : 'Réseaux',
    'wifi.refresh' : 'Relire la liste',
    'wifi.skip' : 'Sans Wi-Fi',
    'wifi.submit' : 'Utiliser ce réseau',
    'wifi.reading' : 'Demande à la caméra des réseaux qu\u2019elle voit\u2026',
    'wifi.none' : 'La caméra ne voit aucun réseau Wi-Fi. Rapprochez-la du point d\u2019accès et relisez la ' +
                      'liste, ou continuez sans Wi-Fi.',
    'wifi.partUnread' : 'Une partie de la liste n\u2019a pas pu être lue.',
    'wifi.loginRefused' : 'La caméra a refusé la connexion. Revenez en arrière et saisissez à nouveau son mot ' +
                              'de passe.',
    'wifi.listUnread' : 'Impossible de lire la liste de la caméra\u00a0: elle n\u2019a pas répondu, ou ' +
                            'elle n\u2019est plus listée à l\u2019adresse {ip}. Relisez la liste, ou continuez ' +
                            'sans Wi-Fi.',
    'wifi.noName' : '(réseau sans nom)',
    'wifi.detail' : 'Mode de sécurité {mode}  \u00b7  {rule}',
    'wifi.keyOf' : 'Clé de \u00ab\u00a0{name}\u00a0\u00bb',
    'wifi.keyOfUnnamed' : 'Clé du réseau sans nom',
    'wifi.chooseOrSkip' : 'Choisissez un réseau, ou continuez sans Wi-Fi.',
    'wifi.checking' : 'Vérification du réseau et de la clé\u2026',
    'wifi.notListed' : 'La liste de la caméra ne contient plus ce réseau. Relisez la liste.',
    'wifi.keyRefused' : 'La clé ne convient pas à ce réseau\u00a0: {rule}',

    'key.any' : 'Clé de longueur libre, ou aucune.',
    'key.upTo' : 'Clé de {max}\u00a0caractères au plus, ou aucune.',
    'key.range' : 'Clé de {min} à {max}\u00a0caractères.',
    'key.tooShortChars' : {
      one : 'La clé est trop courte\u00a0: {count}\u00a0caractère, il en faut au moins {min}.',
      many : 'La clé est trop courte\u00a0: {count} de caractères, il en faut au moins {min}.',
      other : 'La clé est trop courte\u00a0: {count}\u00a0caractères, il en faut au moins {min}.',
    },
    'key.tooShortBytes' : {
      one : 'La clé est trop courte\u00a0: {count}\u00a0octet, il en faut au moins {min}.',
      many : 'La clé est trop courte\u00a0: {count} d\u2019octets, il en faut au moins {min}.',
      other : 'La clé est trop courte\u00a0: {count}\u00a0octets (les lettres hors A\u2013Z comptent pour 2 ou ' +
                  'plus), il en faut au moins {min}.',
    },
    'key.tooLongChars' : 'La clé est trop longue\u00a0: {count}\u00a0caractères, {max} au plus.',
    'key.tooLongBytes' : 'La clé est trop longue\u00a0: {count}\u00a0octets (les lettres hors A\u2013Z ' +
                             'comptent pour 2 ou plus), {max} au plus.',

    'address.title' : 'Paramètres d\u2019adresse',
    'address.legend' : 'Comment la caméra {camera} obtient son adresse',
    'address.dhcp' : 'Automatiquement, par le réseau (DHCP)',
    'address.fixed' : 'Adresse fixe',
    'address.ip' : 'Adresse',
    'address.mask' : 'Masque de sous-réseau',
    'address.gateway' : 'Passerelle par défaut',
    'address.dns1' : 'Serveur DNS 1',
    'address.dns2' : 'Serveur DNS 2',
    'address.dhcpNote' :
        'La caméra demande au réseau son adresse, son masque, sa passerelle et ses serveurs DNS.',
    'address.submit' : 'Appliquer',
    'address.notDotted' :
        'Saisissez quatre nombres de 0 à 255 séparés par des points, par exemple 192.168.1.64.',
    'address.noIp' : 'Indiquez la nouvelle adresse de la caméra.',
    'address.noMask' : 'Indiquez le masque de sous-réseau.',
    'address.badMask' : 'Ce n\u2019est pas un masque de sous-réseau\u00a0: il faut des uns puis des zéros, ' +
                            'par exemple 255.255.255.0.',
    'address.wholeSubnet' :
        'Cette adresse désigne le sous-réseau entier ou son adresse de diffusion\u00a0; choisissez-en une autre.',

    'apply.title' : 'Application des paramètres',
    'apply.address' : 'Changement d\u2019adresse',
    'apply.found' : 'Caméra retrouvée',
    'apply.written' : 'Paramètres écrits dans la caméra',
    'apply.back' : 'Retour à l\u2019adresse',
    'apply.backWifi' : 'Retour au Wi-Fi',
    'apply.changing' :
        'Changement d\u2019adresse. La caméra est ensuite recherchée à nouveau (environ {duration})\u2026',
    'apply.writing' : 'Écriture des paramètres dans la caméra\u2026',
    'apply.accepted' : 'accepté',
    'apply.refused' : 'refusé',
    'apply.refusedCode' : 'refusé (code d\u2019erreur {code})',
    'apply.refusedWhy' : 'La caméra a refusé le changement d\u2019adresse\u00a0: {reason}. Vérifiez les ' +
                             'paramètres, ou relancez la recherche si la caméra a quitté la liste.',
    'apply.foundAt' : 'à l\u2019adresse {ip}',
    'apply.notFound' : 'absente de la nouvelle liste',
    'apply.late' : 'La réponse de la caméra n\u2019est pas arrivée après {duration}. Si une boîte de ' +
                       'message est ouverte, fermez-la. Sinon, relancez la recherche pour voir la caméra dans ' +
                       'son état actuel.',
    'apply.outcome.loginRefused' : 'Après le changement d\u2019adresse, la caméra a refusé la connexion\u00a0: ' +
                                       'les paramètres n\u2019ont pas été écrits. Relancez la recherche pour ' +
                                       'revenir à l\u2019étape du mot de passe.',
    'apply.outcome.notFound' : 'La caméra n\u2019a pas été retrouvée après le changement d\u2019adresse\u00a0: ' +
                                   'les paramètres n\u2019ont pas été écrits. Relancez la recherche pour la ' +
                                   'trouver à sa nouvelle adresse.',
    'apply.outcome.keyRule' : 'La clé Wi-Fi acceptée plus tôt ne respecte plus la règle du réseau (la liste ' +
                                  'de la caméra a changé depuis). Choisissez à nouveau le réseau.',
    'apply.outcome.writeRefused' : 'La caméra a refusé l\u2019enregistrement des paramètres. Le programme a ' +
                                       'affiché son code d\u2019erreur dans une boîte de message.',

    'done.title' : 'Caméra configurée',
    'done.close' : 'Fermer',
    'done.another' : 'Configurer une autre caméra',
    'summary.camera' : 'Caméra',
    'summary.mac' : 'MAC',
    'summary.address' : 'Adresse',
    'summary.dhcp' : 'automatique (DHCP)',
    'summary.dhcpNow' : 'automatique (DHCP), actuellement {ip}',
    'summary.reports' : '{ip} (la caméra indique maintenant {found})',
    'summary.maskGateway' : 'Masque, passerelle',
    'summary.maskGatewayValue' : '{mask}, {gateway}',
    'summary.dns' : 'Serveurs DNS',
    'summary.none' : 'aucun',
    'summary.password' : 'Mot de passe',
    'summary.passwordChanged' : 'changé (non affiché)',
    'summary.passwordUnchanged' : 'inchangé',
    'summary.wifi' : 'Wi-Fi',
    'summary.wifiUnnamed' : 'le réseau sans nom',
    'summary.wifiNotChosen' : 'non choisi pour cette caméra',
    'summary.wifiJoins' : 'La caméra rejoint ce réseau avec la clé indiquée (non affichée).',
    'summary.wifiEarlier' : 'Le programme envoie le dernier réseau accepté, \u00ab\u00a0{name}\u00a0\u00bb, ' +
                                'à chaque changement d\u2019adresse\u00a0: cette caméra l\u2019a donc reçu aussi, ' +
                                'avec sa clé, s\u2019il figure dans sa liste.',
    'summary.wifiEmpty' : 'Aucun réseau n\u2019a encore été accepté\u00a0: la caméra a reçu ses paramètres ' +
                              'd\u2019adresse sans partie Wi-Fi.',

    'program.success' : 'réussi',
    'program.ssidNotListed' : 'le réseau n\u2019est pas dans la liste de la caméra',
    'program.keyLength' : 'la longueur de la clé ne convient pas au réseau',
    'program.deviceNotFound' : 'caméra introuvable',
    'program.devicePassword' : 'nom d\u2019utilisateur ou mot de passe incorrect',
    'program.wifiWriteFailed' : 'la caméra a refusé les paramètres',

    'discovery.1' : 'la bibliothèque de recherche ne fonctionne pas',
    'discovery.2' : 'la demande n\u2019était pas valide',
    'discovery.3' : 'le réseau n\u2019a pas pu être utilisé',
    'discovery.4' : 'aucune caméra avec cette adresse MAC n\u2019a répondu',
    'discovery.5' : 'la caméra n\u2019a pas répondu à temps',
    'discovery.6' : 'la caméra a refusé le mot de passe',
    'discovery.7' : 'la caméra a refusé ces paramètres d\u2019adresse',
    'discovery.8' : 'la caméra n\u2019a pas pu enregistrer le changement',
    'discovery.9' : 'la réponse de la caméra n\u2019a pas été comprise',
    'discovery.10' : 'la caméra n\u2019a pas pu prouver qu\u2019elle est authentique',
    'discovery.code' : '{reason} (code d\u2019erreur {code})',
    'discovery.other' : 'code d\u2019erreur {code}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
